pos_test(sales_providers_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/sales_providers_test.cpp)
# The day close: today's totals over a real database, the refunds asked of
# the fake backend and the record sent.
pos_test(day_close_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/day_close_test.cpp)
# The demo office's answers follow from what the till sent it, read with the
# till's own readers over real HTTP.
pos_test(demo_office_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/demo_office_test.cpp)
# One shop day against the demo office: every page reads the same figures.
pos_test(office_day_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/office_day_test.cpp)
