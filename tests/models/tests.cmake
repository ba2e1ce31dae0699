pos_test(models_new_sale_test LIBS app_base SOURCES ${TEST_DIR}/new_sale_test.cpp)
