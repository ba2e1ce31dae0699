# The sales history and day close: texts and rules as tables, then the page
# and the dialog on a till over the fake backend.
pos_test(sales_rules_test LIBS app_pages_sales SOURCES ${TEST_DIR}/sales_rules_test.cpp)
pos_test(sales_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/sales_page_test.cpp)
