# The settings screens' shared pieces: the form card and its field rows, the
# loaded-settings gate, the date texts.
pos_test(settings_form_test LIBS app_widgets SOURCES ${TEST_DIR}/settings_form_test.cpp)
