# Device discovery: which printers and scanners the till can use, and the
# device-log row of a failed scanner listing.
pos_test(device_discovery_test LIBS app_hardware SOURCES ${TEST_DIR}/device_discovery_test.cpp)
