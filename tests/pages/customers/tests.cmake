pos_test(customers_rules_test LIBS app_pages_customers SOURCES ${TEST_DIR}/customers_rules_test.cpp)
pos_test(customers_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/customers_page_test.cpp)
