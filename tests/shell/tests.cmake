pos_test(gate_decision_test LIBS app_ui SOURCES ${TEST_DIR}/gate_decision_test.cpp)
pos_test(app_gate_test LIBS app_ui fake_backend SOURCES ${TEST_DIR}/app_gate_test.cpp)
pos_test(nav_rules_test LIBS app_ui SOURCES ${TEST_DIR}/nav_rules_test.cpp)
pos_test(main_shell_test LIBS app_ui fake_backend SOURCES ${TEST_DIR}/main_shell_test.cpp)
