# The inventory page on a till with its own catalog and the movements feed
# of the fake backend.
pos_test(inventory_page_test LIBS app_pages_inventory fake_backend SOURCES ${TEST_DIR}/inventory_page_test.cpp)
