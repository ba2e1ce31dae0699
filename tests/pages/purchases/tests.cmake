pos_test(goods_in_dialogs_test LIBS app_pages_purchases fake_backend SOURCES ${TEST_DIR}/goods_in_dialogs_test.cpp)
