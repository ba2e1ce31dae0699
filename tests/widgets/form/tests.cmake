# Form pieces: the error line, the labelled field, the money field, the draft.
pos_test(form_pieces_test LIBS app_widgets SOURCES ${TEST_DIR}/form_pieces_test.cpp)
# The back-office form helpers: the state and method pickers.
pos_test(back_office_form_test LIBS app_widgets SOURCES ${TEST_DIR}/back_office_form_test.cpp)
# The product lines editor of the order forms.
pos_test(product_lines_editor_test LIBS app_widgets SOURCES ${TEST_DIR}/product_lines_editor_test.cpp)
pos_test(product_lines_catalog_test LIBS app_widgets fake_backend SOURCES ${TEST_DIR}/product_lines_catalog_test.cpp)
pos_test(label_size_fields_test LIBS app_widgets SOURCES ${TEST_DIR}/label_size_fields_test.cpp)
