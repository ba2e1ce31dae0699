pos_test(wholesale_store_test LIBS app_core SOURCES ${TEST_DIR}/wholesale_store_test.cpp)
