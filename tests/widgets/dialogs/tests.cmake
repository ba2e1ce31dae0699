# The date-range dialog: its quick ranges and day rules, and the dialog driven by clicks and keys.
pos_test(date_range_dialog_test LIBS app_widgets SOURCES ${TEST_DIR}/date_range_dialog_test.cpp)

# The dialog frame, its awaited result and the dialogs built on it.
pos_test(app_dialog_test LIBS app_widgets SOURCES ${TEST_DIR}/app_dialog_test.cpp)
