pos_test(sql_layer_test LIBS app_core SOURCES ${TEST_DIR}/sql_layer_test.cpp LOW_BULK)
pos_test(app_db_test LIBS app_core SOURCES ${TEST_DIR}/app_db_test.cpp)
