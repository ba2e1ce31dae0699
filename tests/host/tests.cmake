# The program's plain rules: placement, title bar, UTF-16 arguments.
pos_test(host_rules_test LIBS host_rules SOURCES ${TEST_DIR}/host_rules_test.cpp)

# The real program, offscreen, on stand-in modules.
add_library(host_test_module MODULE ${TEST_DIR}/test_app_module.cpp)
target_include_directories(host_test_module PRIVATE ${PROJECT_SOURCE_DIR}/app/module)
target_link_libraries(host_test_module PRIVATE Qt6::Widgets)
add_library(host_no_entry_module MODULE ${TEST_DIR}/no_entry_module.cpp)
pos_test(host_program_test LIBS Qt6::Core SOURCES ${TEST_DIR}/host_program_test.cpp ALONE)
target_compile_definitions(host_program_test PRIVATE
  VANTREL_PROGRAM="$<TARGET_FILE:vantrel>"
  TEST_APP_MODULE="$<TARGET_FILE:host_test_module>"
  NO_ENTRY_MODULE="$<TARGET_FILE:host_no_entry_module>")
add_dependencies(host_program_test vantrel host_test_module host_no_entry_module)

# The Windows files and resources, cross-compiled with mingw-w64 (skipped
# where it is not installed).
add_test(NAME host_windows_cross_build
  COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/cross-windows.sh ${CMAKE_BINARY_DIR}/windows-cross)
set_tests_properties(host_windows_cross_build PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${VANTREL_TEST_TIMEOUT})
