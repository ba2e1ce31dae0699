# Precompiled headers for the heavy outside headers (the standard library,
# Qt, QCoro, nlohmann json), so each translation unit parses them once per
# build rather than once per file.
#
#   vantrel_precompile(<target>)
#
# Call it after the target's target_link_libraries. The headers are chosen
# from what the target links (directly or through the layers below it), so
# a layer never sees a Qt module it does not link: the base layer gets Qt
# Core only, and a Widgets header never reaches a target without Widgets.
# Targets that link the same outside libraries share one precompiled header,
# built once in a small holder target, so a hundred tests build one or two.
# Only outside headers go in: the project's own headers change too often,
# and the layer fences must still fail on a wrong-way include.

option(VANTREL_PCH "Use precompiled headers" ON)

# Outside libraries whose headers go in, each with a short tag that names
# the shared header set.
set(VANTREL_PCH_LIBS
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core QCoro6::Network
  nlohmann_json::nlohmann_json)
set(VANTREL_PCH_TAGS core gui widgets network test qcoro qcoronet json)

set(VANTREL_PCH_HEADERS_std
  <algorithm> <array> <chrono> <cstdint> <exception> <functional> <map> <memory> <optional>
  <set> <stdexcept> <string> <string_view> <tuple> <type_traits> <utility> <variant> <vector>)
set(VANTREL_PCH_HEADERS_json <nlohmann/json.hpp>)
set(VANTREL_PCH_HEADERS_core
  <QByteArray> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QMetaType>
  <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QUrl>
  <QVariant>)
set(VANTREL_PCH_HEADERS_qcoro <QCoroTask> <QCoroSignal> <QCoroTimer>)
set(VANTREL_PCH_HEADERS_network <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>)
set(VANTREL_PCH_HEADERS_qcoronet <QCoroNetworkReply>)
set(VANTREL_PCH_HEADERS_gui
  <QColor> <QFont> <QFontMetrics> <QIcon> <QImage> <QKeyEvent> <QMouseEvent> <QPainter>
  <QPainterPath> <QPixmap>)
set(VANTREL_PCH_HEADERS_widgets
  <QApplication> <QComboBox> <QDialog> <QFrame> <QHBoxLayout> <QHeaderView> <QLabel>
  <QLineEdit> <QMenu> <QPushButton> <QScrollArea> <QStyle> <QTableView> <QToolButton>
  <QVBoxLayout> <QWidget>)
set(VANTREL_PCH_HEADERS_test <QTest> <QSignalSpy> <QtTest>)

# Every library whose headers `target` sees: what it links, and what those
# pass on publicly.
function(vantrel_pch_closure target out)
  set(seen ${${out}})
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo item)
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(real ${item} ALIASED_TARGET)
    if(real)
      list(APPEND todo ${real})
    endif()
    # The target's own links, and only the public ones of what it links.
    set(links "")
    if(item STREQUAL target)
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(link IN LISTS links)
      # A private link of a static library shows as $<LINK_ONLY:x>: linked,
      # but its headers are not seen, so it is left out like any other
      # generator expression.
      if(link MATCHES "^[A-Za-z0-9_:.+-]+$")
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(vantrel_precompile target)
  if(NOT VANTREL_PCH)
    return()
  endif()
  set(closure "")
  vantrel_pch_closure(${target} closure)
  set(libs "")
  set(tags "")
  foreach(lib tag IN ZIP_LISTS VANTREL_PCH_LIBS VANTREL_PCH_TAGS)
    if(lib IN_LIST closure)
      list(APPEND libs ${lib})
      list(APPEND tags ${tag})
    endif()
  endforeach()
  # Executables and libraries compile with different position flags, and
  # a precompiled header is only valid for the flags it was built with.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(kind exe)
  else()
    set(kind lib)
  endif()
  list(JOIN tags _ set_name)
  set(holder vantrel_pch_${kind}_${set_name})
  if(NOT TARGET ${holder})
    set(headers ${VANTREL_PCH_HEADERS_std})
    foreach(tag IN LISTS tags)
      list(APPEND headers ${VANTREL_PCH_HEADERS_${tag}})
    endforeach()
    set(stub ${CMAKE_BINARY_DIR}/pch/${holder}.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// Holds a shared precompiled header.\nint main() { return 0; }\n")
    endif()
    if(kind STREQUAL "exe")
      # An executable, so the header is built with the flags executables use.
      add_executable(${holder} EXCLUDE_FROM_ALL ${stub})
    else()
      add_library(${holder} OBJECT ${stub})
    endif()
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${holder} PRIVATE ${libs})
    target_precompile_headers(${holder} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  # Loading the header costs a file with nothing to compile more than it
  # saves, and a test's moc file is empty (its moc output goes into the
  # test's own source).
  if(kind STREQUAL "exe")
    get_target_property(bin ${target} BINARY_DIR)
    set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
