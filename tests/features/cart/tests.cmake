pos_test(cart_controller_test LIBS app_features SOURCES ${TEST_DIR}/cart_controller_test.cpp ${TEST_DIR}/cart_fixture.h)
pos_test(held_bills_test LIBS app_features SOURCES ${TEST_DIR}/held_bills_test.cpp ${TEST_DIR}/cart_fixture.h)
pos_test(customer_lookup_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/customer_lookup_test.cpp)
