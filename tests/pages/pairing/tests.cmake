pos_test(pairing_screen_test LIBS app_pages_pairing fake_backend SOURCES ${TEST_DIR}/pairing_screen_test.cpp)
