pos_test(catalog_views_test LIBS app_features SOURCES ${TEST_DIR}/catalog_views_test.cpp)
