pos_test(returns_providers_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/returns_providers_test.cpp)
pos_test(return_form_test LIBS app_features SOURCES ${TEST_DIR}/return_form_test.cpp)
pos_test(return_taker_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/return_taker_test.cpp)
