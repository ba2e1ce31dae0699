pos_test(sync_controller_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/sync_controller_test.cpp)
pos_test(sync_texts_test LIBS app_features SOURCES ${TEST_DIR}/sync_texts_test.cpp)
pos_test(sync_facts_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/sync_facts_test.cpp)
pos_test(packed_catalog_items_test LIBS app_features SOURCES ${TEST_DIR}/packed_catalog_items_test.cpp)
