# The dashboard page: its texts and layout rules as tables, then the page on a
# till over the fake backend.
pos_test(dashboard_rules_test LIBS app_pages_dashboard SOURCES ${TEST_DIR}/dashboard_rules_test.cpp)
pos_test(dashboard_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/dashboard_page_test.cpp)
