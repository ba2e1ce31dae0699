pos_test(outbox_store_test LIBS app_core SOURCES ${TEST_DIR}/outbox_store_test.cpp)

# The crash test kills this child with SIGKILL while it saves sales.
add_executable(sale_crash_child ${TEST_DIR}/sale_crash_child.cpp)
target_link_libraries(sale_crash_child PRIVATE app_core)
vantrel_precompile(sale_crash_child)
pos_test(sale_crash_test LIBS app_core SOURCES ${TEST_DIR}/sale_crash_test.cpp ALONE)
target_compile_definitions(sale_crash_test PRIVATE SALE_CRASH_CHILD="$<TARGET_FILE:sale_crash_child>")
add_dependencies(sale_crash_test sale_crash_child)
