pos_test(terminal_config_store_test LIBS app_core SOURCES ${TEST_DIR}/terminal_config_store_test.cpp)
