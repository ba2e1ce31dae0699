# Fails the build when a screen file (theme, widgets, pages, shell) reaches
# into the database beyond the read-only values it may show: rows, watched
# queries and the providers that watch them. A screen that needs the
# database asks a feature instead. Run as a build step of every UI target.
#
# The layers below export these headers in their own, so the include root of
# the screens cannot leave core/db out; this check stands in for that.
if(CMAKE_SCRIPT_MODE_FILE)
  set(allowed
    core/db/tables/[a-z_]+\\.h
    core/db/catalog_entry\\.h
    core/db/catalog_list\\.h
    core/db/query_watch\\.h
    core/db/state_exception\\.h
    core/db/terminal_config_provider\\.h
    core/db/till_modules_provider\\.h
    core/db/outbox_providers\\.h
    core/db/active_users_provider\\.h)
  list(JOIN allowed "|" allowed_re)
  file(GLOB_RECURSE files ${SOURCE_DIR}/theme/* ${SOURCE_DIR}/widgets/* ${SOURCE_DIR}/pages/* ${SOURCE_DIR}/shell/*)
  set(bad)
  foreach(f IN LISTS files)
    if(NOT f MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]core/db/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
      if(NOT header MATCHES "^(${allowed_re})$")
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
        list(APPEND bad "  app/${rel}: ${header}")
      endif()
    endforeach()
  endforeach()
  if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "A screen includes the database; ask a feature instead:\n${text}")
  endif()
  file(TOUCH ${STAMP})
  return()
endif()

file(GLOB_RECURSE ui_files CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/theme/*.h ${CMAKE_CURRENT_SOURCE_DIR}/theme/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/widgets/*.h ${CMAKE_CURRENT_SOURCE_DIR}/widgets/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pages/*.h ${CMAKE_CURRENT_SOURCE_DIR}/pages/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.h ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.cpp)
set(stamp ${CMAKE_CURRENT_BINARY_DIR}/ui_includes.stamp)
add_custom_command(OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DSTAMP=${stamp}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_ui_includes.cmake
  DEPENDS ${ui_files} ${CMAKE_CURRENT_SOURCE_DIR}/check_ui_includes.cmake
  COMMENT "Checking that the screens leave the database to the features"
  VERBATIM)
add_custom_target(check_ui_includes DEPENDS ${stamp})
