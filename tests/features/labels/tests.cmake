pos_test(label_requests_test LIBS app_features fake_backend Qt6::Widgets SOURCES ${TEST_DIR}/label_requests_test.cpp)
pos_test(label_cart_test LIBS app_features SOURCES ${TEST_DIR}/label_cart_test.cpp)
