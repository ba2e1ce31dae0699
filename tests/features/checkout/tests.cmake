pos_test(checkout_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/checkout_test.cpp)
