# Reports: the answer read into a report, the CSV and its file, and the
# fetch of the chosen range over real HTTP.
pos_test(report_data_test LIBS app_features SOURCES ${TEST_DIR}/report_data_test.cpp ${TEST_DIR}/report_samples.h)
pos_test(report_notifier_test LIBS app_features fake_backend SOURCES ${TEST_DIR}/report_notifier_test.cpp)
