# The page pieces: wide or stacked, the list-and-detail frame, the detail card.
pos_test(page_layout_test LIBS app_widgets SOURCES ${TEST_DIR}/page_layout_test.cpp)
# The list-and-detail body: its drawing rules, the detail read it follows, the folded refresh and the typing pause.
pos_test(list_detail_body_test LIBS app_widgets SOURCES ${TEST_DIR}/list_detail_body_test.cpp)
