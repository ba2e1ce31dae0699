pos_test(held_bill_store_test LIBS app_core SOURCES ${TEST_DIR}/held_bill_store_test.cpp)
