pos_test(cashier_store_test LIBS app_core SOURCES ${TEST_DIR}/cashier_store_test.cpp)
pos_test(active_users_provider_test LIBS app_core SOURCES ${TEST_DIR}/active_users_provider_test.cpp)
