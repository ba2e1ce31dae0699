# Scanner bursts, the keyboard listing and its judging, the listing's time limit.
pos_test(scan_burst_detector_test LIBS app_hardware SOURCES ${TEST_DIR}/scan_burst_detector_test.cpp)
pos_test(scanner_discovery_test LIBS app_hardware SOURCES ${TEST_DIR}/scanner_discovery_test.cpp)
pos_test(double_read_guard_test LIBS app_hardware SOURCES ${TEST_DIR}/double_read_guard_test.cpp)
