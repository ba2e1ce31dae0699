pos_test(secure_store_test LIBS app_core SOURCES ${TEST_DIR}/secure_store_test.cpp KEYRING)
