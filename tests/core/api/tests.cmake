pos_test(transfer_records_test LIBS app_core SOURCES ${TEST_DIR}/transfer_records_test.cpp)
pos_test(api_errors_test LIBS app_core SOURCES ${TEST_DIR}/api_errors_test.cpp)
pos_test(backend_client_test LIBS app_core fake_backend SOURCES ${TEST_DIR}/backend_client_test.cpp)
