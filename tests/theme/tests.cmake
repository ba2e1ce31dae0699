pos_test(brand_colors_test LIBS app_theme SOURCES ${TEST_DIR}/brand_colors_test.cpp)
pos_test(app_theme_test LIBS app_theme SOURCES ${TEST_DIR}/app_theme_test.cpp)
