# Printer bytes: ESC/POS streams and the logo raster.
pos_test(escpos_test LIBS app_hardware SOURCES ${TEST_DIR}/escpos_test.cpp)
pos_test(receipt_logo_test LIBS app_hardware SOURCES ${TEST_DIR}/receipt_logo_test.cpp)
# Printer setup and choice, the print service over CUPS.
pos_test(receipt_printer_setup_test LIBS app_hardware SOURCES ${TEST_DIR}/receipt_printer_setup_test.cpp)
pos_test(printer_choice_test LIBS app_hardware SOURCES ${TEST_DIR}/printer_choice_test.cpp)
pos_test(system_printing_gateway_test LIBS app_hardware SOURCES ${TEST_DIR}/system_printing_gateway_test.cpp)
# The receipt printer over every connection, and the PDF bills read back.
pos_test(receipt_printer_test LIBS app_hardware SOURCES ${TEST_DIR}/receipt_printer_test.cpp)
pos_test(receipt_pdf_test LIBS app_hardware SOURCES ${TEST_DIR}/receipt_pdf_test.cpp)
pos_test(receipt_printer_providers_test LIBS app_hardware SOURCES ${TEST_DIR}/receipt_printer_providers_test.cpp)
