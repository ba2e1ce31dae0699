# Raw byte transports against real endpoints: a loopback listener, a private
# cupsd, a fake sysfs tree with a FIFO as the device node.
pos_test(network_transport_test LIBS app_hardware SOURCES ${TEST_DIR}/network_transport_test.cpp)
pos_test(queue_transport_test LIBS app_hardware SOURCES ${TEST_DIR}/queue_transport_test.cpp)
pos_test(usb_port_transport_test LIBS app_hardware SOURCES ${TEST_DIR}/usb_port_transport_test.cpp)
# Device calls that never come back end at their limits, each on a thread of
# its own.
pos_test(stalled_device_test LIBS app_hardware SOURCES ${TEST_DIR}/stalled_device_test.cpp)
