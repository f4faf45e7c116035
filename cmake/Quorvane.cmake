# Shared helpers for the subsystem libraries, tests and benchmarks.

# One precompiled header for every target that links Qt.
set(QV_PCH_HEADERS
  <QtCore/QtCore>
  <QtGui/QtGui>
  <QtWidgets/QtWidgets>
  <vector>
  <memory>
  <functional>
)

# quorvane_library(name SOURCES ... LIBS ...)
function(quorvane_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  if(name STREQUAL "qv_core")
    target_precompile_headers(${name} PRIVATE ${QV_PCH_HEADERS})
  else()
    target_precompile_headers(${name} REUSE_FROM qv_core)
  endif()
endfunction()

# quorvane_test(name SOURCES ... LIBS ...): one test executable per subsystem.
function(quorvane_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE qv_testmain ${A_LIBS})
  target_precompile_headers(${name} REUSE_FROM qv_core)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 1200)
endfunction()
