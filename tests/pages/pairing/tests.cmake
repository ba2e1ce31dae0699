pos_test(pairing_screen_test LIBS app_ui fake_backend SOURCES ${TEST_DIR}/pairing_screen_test.cpp)
