pos_test(gate_decision_test LIBS app_shell SOURCES ${TEST_DIR}/gate_decision_test.cpp)
pos_test(app_gate_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/app_gate_test.cpp)
pos_test(nav_rules_test LIBS app_shell SOURCES ${TEST_DIR}/nav_rules_test.cpp)
pos_test(main_shell_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/main_shell_test.cpp)
pos_test(screen_lock_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/screen_lock_test.cpp)
# The till's common screens: the payment choice, a tapped record's detail and every dialog in sight.
pos_test(payment_choice_in_sight_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/payment_choice_in_sight_test.cpp)
pos_test(list_detail_in_view_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/list_detail_in_view_test.cpp)
pos_test(dialogs_fit_window_test LIBS app_shell fake_backend SOURCES ${TEST_DIR}/dialogs_fit_window_test.cpp)
