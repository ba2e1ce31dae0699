pos_test(back_office_kit_test LIBS app_features fake_backend Qt6::Widgets SOURCES ${TEST_DIR}/back_office_kit_test.cpp)
pos_test(back_office_json_test LIBS app_features SOURCES ${TEST_DIR}/back_office_json_test.cpp)
pos_test(keyed_bo_send_test LIBS app_features fake_backend Qt6::Widgets SOURCES ${TEST_DIR}/keyed_bo_send_test.cpp)
