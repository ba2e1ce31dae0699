pos_test(device_log_store_test LIBS app_core SOURCES ${TEST_DIR}/device_log_store_test.cpp)
