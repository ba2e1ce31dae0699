# The settings page: its rules as tables, then the sections and the page on
# a till over the fake backend.
pos_test(settings_rules_test LIBS app_pages_settings SOURCES ${TEST_DIR}/settings_rules_test.cpp)
pos_test(settings_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/settings_page_test.cpp)
