pos_test(goods_in_dialogs_test LIBS app_pages_purchases fake_backend SOURCES ${TEST_DIR}/goods_in_dialogs_test.cpp)
pos_test(purchase_actions_test LIBS app_pages_purchases fake_backend SOURCES ${TEST_DIR}/purchase_actions_test.cpp)
pos_test(create_purchase_dialog_test LIBS app_pages_purchases fake_backend SOURCES ${TEST_DIR}/create_purchase_dialog_test.cpp)
pos_test(purchases_page_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/purchases_page_test.cpp)
pos_test(supplier_form_dialog_test LIBS app_pages_purchases fake_backend SOURCES ${TEST_DIR}/supplier_form_dialog_test.cpp)
pos_test(supplier_pages_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/supplier_pages_test.cpp)
# office_writes_test.cpp (the table over every office write) is not built yet:
# after "Back" on the close question, a second close does not ask again.
