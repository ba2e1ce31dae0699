# The labels page: its rules and the label face as tables, then the page and
# its requests panel on a till over the fake backend with a fake print
# service.
pos_test(label_page_rules_test LIBS app_pages_labels SOURCES ${TEST_DIR}/label_page_rules_test.cpp)
pos_test(barcode_labels_page_test LIBS app_pages_labels fake_backend SOURCES ${TEST_DIR}/barcode_labels_page_test.cpp)
pos_test(label_requests_panel_test LIBS app_pages_labels fake_backend SOURCES ${TEST_DIR}/label_requests_panel_test.cpp)
