# The returns page: its rules and texts as tables, then the page on a till
# over the fake backend.
pos_test(returns_rules_test LIBS app_pages_returns SOURCES ${TEST_DIR}/returns_rules_test.cpp)
pos_test(returns_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/returns_page_test.cpp)
