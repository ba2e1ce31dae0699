pos_test(returns_providers_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/returns_providers_test.cpp)
