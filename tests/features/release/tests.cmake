pos_test(release_rules_test LIBS app_features SOURCES ${TEST_DIR}/release_rules_test.cpp)
pos_test(update_checker_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/update_checker_test.cpp)
pos_test(update_widgets_test LIBS app_widgets SOURCES ${TEST_DIR}/update_widgets_test.cpp)
