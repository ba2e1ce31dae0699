# The list pieces: state pane, record table, pager, filter chips, the
# debounced search.
pos_test(list_widgets_test LIBS app_widgets SOURCES ${TEST_DIR}/list_widgets_test.cpp)
# A back-office row as the record table shows it.
pos_test(back_office_row_test LIBS app_widgets SOURCES ${TEST_DIR}/back_office_row_test.cpp)
