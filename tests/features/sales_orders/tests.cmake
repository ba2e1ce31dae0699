pos_test(sales_orders_data_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/sales_orders_data_test.cpp)
pos_test(handover_rules_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/handover_rules_test.cpp)
