pos_test(wholesale_rules_test LIBS app_pages_wholesale SOURCES ${TEST_DIR}/wholesale_rules_test.cpp)
pos_test(account_dialogs_test LIBS app_pages_wholesale fake_backend SOURCES ${TEST_DIR}/account_dialogs_test.cpp)
pos_test(business_customers_page_test LIBS app_pages_wholesale fake_backend SOURCES ${TEST_DIR}/business_customers_page_test.cpp)
pos_test(wholesale_pages_test LIBS app_pages_wholesale fake_backend SOURCES ${TEST_DIR}/wholesale_pages_test.cpp)
