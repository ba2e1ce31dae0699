pos_test(env_test LIBS app_core SOURCES ${TEST_DIR}/env_test.cpp ALONE)
target_compile_definitions(env_test PRIVATE VANTREL_TEST_VERSION="${PROJECT_VERSION}")
