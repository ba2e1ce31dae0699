pos_test(branding_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/branding_test.cpp)
