pos_test(provider_container_test LIBS app_core SOURCES ${TEST_DIR}/provider_container_test.cpp)
