pos_test(provider_container_test LIBS app_core SOURCES ${TEST_DIR}/provider_container_test.cpp)
pos_test(fetch_notifier_test LIBS app_providers SOURCES ${TEST_DIR}/fetch_notifier_test.cpp)
