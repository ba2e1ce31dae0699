pos_test(stock_movements_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/stock_movements_test.cpp)
