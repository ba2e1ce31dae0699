pos_test(settings_controller_test LIBS app_features SOURCES ${TEST_DIR}/settings_controller_test.cpp)
