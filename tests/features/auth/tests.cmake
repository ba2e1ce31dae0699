pos_test(session_test LIBS app_features SOURCES ${TEST_DIR}/session_test.cpp)
pos_test(pin_hasher_test LIBS app_features SOURCES ${TEST_DIR}/pin_hasher_test.cpp)
