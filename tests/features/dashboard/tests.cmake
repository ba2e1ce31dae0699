# The dashboard's figures: the server's answer, the local fallback over a real
# database, the merge of unsent sales and the refresh rules.
pos_test(dashboard_data_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/dashboard_data_test.cpp ${TEST_DIR}/sales_seed.h)
# The till's own figures summed by the database give what adding every stored
# sale gives, across zones with clock changes.
pos_test(local_dashboard_test LIBS app_features SOURCES ${TEST_DIR}/local_dashboard_test.cpp ${TEST_DIR}/sales_seed.h)
