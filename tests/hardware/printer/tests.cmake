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
# Labels: the setup, the face, the three printer languages, the PDF and the
# printers over every connection.
pos_test(label_layout_test LIBS app_hardware SOURCES ${TEST_DIR}/label_layout_test.cpp)
pos_test(label_printer_setup_test LIBS app_hardware SOURCES ${TEST_DIR}/label_printer_setup_test.cpp)
# The one reader of both printers' stored set-ups.
pos_test(printer_setup_reader_test LIBS app_hardware SOURCES ${TEST_DIR}/printer_setup_reader_test.cpp)
pos_test(label_commands_test LIBS app_hardware SOURCES ${TEST_DIR}/label_commands_test.cpp)
pos_test(label_pdf_test LIBS app_hardware SOURCES ${TEST_DIR}/label_pdf_test.cpp)
pos_test(label_printer_test LIBS app_hardware SOURCES ${TEST_DIR}/label_printer_test.cpp)
