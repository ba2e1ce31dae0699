pos_test(models_view_models_test LIBS app_base SOURCES ${TEST_DIR}/view_models_test.cpp)
