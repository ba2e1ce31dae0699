pos_test(outbox_store_test LIBS app_core SOURCES ${TEST_DIR}/outbox_store_test.cpp)
