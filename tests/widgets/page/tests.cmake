# The page pieces: wide or stacked, the list-and-detail frame, the detail card.
pos_test(page_layout_test LIBS app_widgets SOURCES ${TEST_DIR}/page_layout_test.cpp)
