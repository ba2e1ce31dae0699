# Printer bytes: ESC/POS streams and the logo raster.
pos_test(escpos_test LIBS app_hardware SOURCES ${TEST_DIR}/escpos_test.cpp)
pos_test(receipt_logo_test LIBS app_hardware SOURCES ${TEST_DIR}/receipt_logo_test.cpp)
