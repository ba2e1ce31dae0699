# The list pieces: state pane, record table, pager, filter chips, the
# debounced search.
pos_test(list_widgets_test LIBS app_widgets SOURCES ${TEST_DIR}/list_widgets_test.cpp)
