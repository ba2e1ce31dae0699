pos_test(gate_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/gate_test.cpp)
