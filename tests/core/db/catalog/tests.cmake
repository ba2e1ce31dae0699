pos_test(catalog_store_test LIBS app_core SOURCES ${TEST_DIR}/catalog_store_test.cpp)
pos_test(stock_apply_test LIBS app_core SOURCES ${TEST_DIR}/stock_apply_test.cpp)
pos_test(catalog_entry_test LIBS app_core SOURCES ${TEST_DIR}/catalog_entry_test.cpp)
pos_test(catalog_list_test LIBS app_core SOURCES ${TEST_DIR}/catalog_list_test.cpp)
