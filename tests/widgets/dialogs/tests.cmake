# The dialog frame, its awaited result and the dialogs built on it.
pos_test(app_dialog_test LIBS app_ui SOURCES ${TEST_DIR}/app_dialog_test.cpp)
