pos_test(handover_dialog_test LIBS app_pages_sales_orders fake_backend SOURCES ${TEST_DIR}/handover_dialog_test.cpp)
pos_test(sales_orders_rules_test LIBS app_pages_sales_orders SOURCES ${TEST_DIR}/sales_orders_rules_test.cpp)
pos_test(sales_order_form_test LIBS app_pages_sales_orders fake_backend SOURCES ${TEST_DIR}/sales_order_form_test.cpp)
pos_test(sales_orders_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/sales_orders_page_test.cpp)
