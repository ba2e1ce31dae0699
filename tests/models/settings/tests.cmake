pos_test(settings_model_test LIBS app_base SOURCES ${TEST_DIR}/settings_model_test.cpp)
