pos_test(gate_decision_test LIBS app_ui SOURCES ${TEST_DIR}/gate_decision_test.cpp)
pos_test(app_gate_test LIBS app_ui fake_backend SOURCES ${TEST_DIR}/app_gate_test.cpp)
