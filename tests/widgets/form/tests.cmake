# Form pieces: the error line, the labelled field, the money field, the draft.
pos_test(form_pieces_test LIBS app_widgets SOURCES ${TEST_DIR}/form_pieces_test.cpp)
pos_test(label_size_fields_test LIBS app_widgets SOURCES ${TEST_DIR}/label_size_fields_test.cpp)
