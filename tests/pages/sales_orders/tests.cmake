pos_test(handover_dialog_test LIBS app_pages_sales_orders fake_backend SOURCES ${TEST_DIR}/handover_dialog_test.cpp)
