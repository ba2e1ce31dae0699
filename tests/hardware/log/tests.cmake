# The device log: writing in call order, the panel's list and the export text.
pos_test(hardware_log_test LIBS app_hardware SOURCES ${TEST_DIR}/hardware_log_test.cpp)
pos_test(hardware_log_text_test LIBS app_hardware SOURCES ${TEST_DIR}/hardware_log_text_test.cpp)
pos_test(device_log_export_test LIBS app_hardware SOURCES ${TEST_DIR}/device_log_export_test.cpp)
