# The printable bill and its roll layout: pure rules, tables of cases.
pos_test(receipt_doc_test LIBS app_features SOURCES ${TEST_DIR}/receipt_doc_test.cpp)
pos_test(receipt_layout_test LIBS app_features SOURCES ${TEST_DIR}/receipt_layout_test.cpp)
pos_test(receipt_seller_notifier_test LIBS app_features SOURCES ${TEST_DIR}/receipt_seller_notifier_test.cpp)
