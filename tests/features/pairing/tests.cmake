pos_test(pairing_controller_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/pairing_controller_test.cpp)
