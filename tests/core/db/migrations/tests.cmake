pos_test(migration_test LIBS app_core SOURCES ${TEST_DIR}/migration_test.cpp)
