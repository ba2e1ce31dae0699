# The screens' fences, proved on the real include paths: an include that
# crosses a fence must not resolve from that layer, and one that follows the
# layers must (so an empty path cannot pass). Preprocessing stops at the
# first missing header, so each check takes a moment.
function(fence_test name target header)
  cmake_parse_arguments(F "CROSSES" "" "" ${ARGN})
  add_test(NAME fence_${name}
    COMMAND ${CMAKE_CXX_COMPILER} -E -x c++ -include ${header}
      "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>" /dev/null -o /dev/null
    COMMAND_EXPAND_LISTS)
  if(F_CROSSES)
    set_tests_properties(fence_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${header}: No such file")
  endif()
endfunction()

fence_test(theme_to_widget app_theme widgets/controls/fit_label.h CROSSES)
fence_test(widget_to_page app_widgets pages/billing/cart_card.h CROSSES)
fence_test(widget_to_shell app_widgets shell/main_shell.h CROSSES)
fence_test(page_to_shell app_pages_billing shell/main_shell.h CROSSES)
fence_test(page_to_page app_pages_pairing pages/login/login_screen.h CROSSES)
fence_test(page_to_widget app_pages_pairing widgets/controls/fit_label.h)
fence_test(shell_to_page app_shell pages/login/login_screen.h)

# The database fence is a build step; fed a screen file that holds the
# database it must stop the build, naming the file and the header.
add_test(NAME fence_screen_to_database
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TEST_DIR}/db_probe -DSTAMP=${CMAKE_CURRENT_BINARY_DIR}/db_probe.stamp
    -P ${PROJECT_SOURCE_DIR}/app/check_ui_includes.cmake)
set_tests_properties(fence_screen_to_database PROPERTIES
  PASS_REGULAR_EXPRESSION "app/widgets/db_probe.cpp: core/db/db_provider.h")
