pos_test(login_screen_test LIBS app_pages_login fake_backend SOURCES ${TEST_DIR}/login_screen_test.cpp)
pos_test(status_screens_test LIBS app_pages_login SOURCES ${TEST_DIR}/status_screens_test.cpp)
