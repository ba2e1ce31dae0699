# The reports page: what it shows of a report as tables, then the page over
# the fake backend.
pos_test(report_view_rules_test LIBS app_pages_reports SOURCES ${TEST_DIR}/report_view_rules_test.cpp)
pos_test(reports_page_test LIBS app_pages_reports fake_backend SOURCES ${TEST_DIR}/reports_page_test.cpp)
