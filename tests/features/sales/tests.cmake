pos_test(sales_providers_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/sales_providers_test.cpp)
