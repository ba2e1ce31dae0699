pos_test(cashier_store_test LIBS app_core SOURCES ${TEST_DIR}/cashier_store_test.cpp)
