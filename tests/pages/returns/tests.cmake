# The returns page: its rules and texts as tables, then the page on a till
# over the fake backend.
pos_test(returns_rules_test LIBS app_pages_returns SOURCES ${TEST_DIR}/returns_rules_test.cpp)
