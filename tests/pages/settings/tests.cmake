# The settings page: its rules as tables, then the sections and the page on
# a till over the fake backend.
pos_test(settings_rules_test LIBS app_pages_settings SOURCES ${TEST_DIR}/settings_rules_test.cpp)
pos_test(settings_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/settings_page_test.cpp)
# The devices panels of the settings: the receipt printer card's rules and
# pickers as tables, then the card and the device log over fakes.
pos_test(receipt_panel_rules_test LIBS app_pages_settings SOURCES ${TEST_DIR}/receipt_panel_rules_test.cpp)
pos_test(receipt_printer_panel_test LIBS app_pages_settings SOURCES ${TEST_DIR}/receipt_printer_panel_test.cpp)
pos_test(device_log_panel_test LIBS app_pages_settings SOURCES ${TEST_DIR}/device_log_panel_test.cpp)
# The label printer card and the devices section over fakes.
pos_test(label_printer_panel_test LIBS app_pages_settings SOURCES ${TEST_DIR}/label_printer_panel_test.cpp)
pos_test(devices_section_test LIBS app_pages_settings SOURCES ${TEST_DIR}/devices_section_test.cpp)
