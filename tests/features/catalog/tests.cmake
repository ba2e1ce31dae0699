pos_test(catalog_views_test LIBS app_features SOURCES ${TEST_DIR}/catalog_views_test.cpp)
pos_test(catalog_filters_test LIBS app_features SOURCES ${TEST_DIR}/catalog_filters_test.cpp)
pos_test(catalog_search_index_test LIBS app_features SOURCES ${TEST_DIR}/catalog_search_index_test.cpp)
pos_test(code_lookup_test LIBS app_features SOURCES ${TEST_DIR}/code_lookup_test.cpp)
