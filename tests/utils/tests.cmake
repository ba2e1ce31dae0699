# Pure rules of the base layer: money and dates, phones, invoice numbers,
# pricing, barcodes.
pos_test(utils_fmt_test LIBS app_base SOURCES ${TEST_DIR}/fmt_test.cpp)
pos_test(utils_phone_test LIBS app_base SOURCES ${TEST_DIR}/phone_test.cpp)
pos_test(utils_invoice_number_test LIBS app_base SOURCES ${TEST_DIR}/invoice_number_test.cpp)
pos_test(utils_price_bill_test LIBS app_base SOURCES ${TEST_DIR}/price_bill_test.cpp)
pos_test(utils_barcode_variants_test LIBS app_base SOURCES ${TEST_DIR}/barcode_variants_test.cpp)
pos_test(utils_clock_test LIBS app_base SOURCES ${TEST_DIR}/clock_test.cpp)
pos_test(utils_gst_states_test LIBS app_base SOURCES ${TEST_DIR}/gst_states_test.cpp)
pos_test(utils_csv_writer_test LIBS app_base SOURCES ${TEST_DIR}/csv_writer_test.cpp)
pos_test(utils_file_save_test LIBS app_base SOURCES ${TEST_DIR}/file_save_test.cpp)
pos_test(utils_date_range_test LIBS app_base SOURCES ${TEST_DIR}/date_range_test.cpp)
pos_test(utils_json_reader_test LIBS app_base SOURCES ${TEST_DIR}/json_reader_test.cpp)
pos_test(utils_work_pool_test LIBS app_base SOURCES ${TEST_DIR}/work_pool_test.cpp LOW_BULK)
