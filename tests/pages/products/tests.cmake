# The products page on a till with its own catalog.
pos_test(products_page_test LIBS app_pages_products fake_backend SOURCES ${TEST_DIR}/products_page_test.cpp)
