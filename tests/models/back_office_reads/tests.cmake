pos_test(back_office_reads_test LIBS app_base SOURCES ${TEST_DIR}/back_office_reads_test.cpp)
