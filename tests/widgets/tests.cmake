pos_test(binding_test LIBS app_ui SOURCES ${TEST_DIR}/binding_test.cpp)
pos_test(action_runner_test LIBS app_ui SOURCES ${TEST_DIR}/action_runner_test.cpp)
pos_test(user_error_test LIBS app_ui SOURCES ${TEST_DIR}/user_error_test.cpp)
pos_test(list_model_test LIBS app_ui SOURCES ${TEST_DIR}/list_model_test.cpp)
