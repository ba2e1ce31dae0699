pos_test(customers_data_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/customers_data_test.cpp)
