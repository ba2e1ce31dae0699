pos_test(sale_payload_test LIBS app_core SOURCES ${TEST_DIR}/sale_payload_test.cpp)
pos_test(sales_store_test LIBS app_features SOURCES ${TEST_DIR}/sales_store_test.cpp)
