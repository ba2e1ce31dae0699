pos_test(purchases_data_test LIBS app_features fake_backend Qt6::Widgets SOURCES ${TEST_DIR}/purchases_data_test.cpp)
pos_test(goods_in_rules_test LIBS app_features SOURCES ${TEST_DIR}/goods_in_rules_test.cpp)
pos_test(purchase_actions_rules_test LIBS app_features SOURCES ${TEST_DIR}/purchase_actions_rules_test.cpp)
pos_test(suppliers_data_test LIBS app_features SOURCES ${TEST_DIR}/suppliers_data_test.cpp)
