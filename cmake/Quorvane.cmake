# Shared helpers for the libraries, tests and benchmarks.

# A small precompiled header: the Qt headers nearly every screen, form and test includes (the base
# forms' tool buttons and check boxes, the application object the tests send events through). It is
# built once, by the widget kit (qv_ui), and reused by every target above it. The lower layers
# (one or two unity batches each) are compiled without it.
set(QV_PCH_HEADERS
  <QString>
  <QStringList>
  <QList>
  <QVariant>
  <QWidget>
  <QLabel>
  <QLineEdit>
  <QComboBox>
  <QPushButton>
  <QToolButton>
  <QCheckBox>
  <QApplication>
  <QBoxLayout>
  <QFormLayout>
  <functional>
  <memory>
)
set(QV_PCH_OWNER qv_ui)

# Every target of the project is recorded, in the order it is defined, for the structure map.
function(quorvane_register name)
  set_property(GLOBAL APPEND PROPERTY QV_TARGETS ${name})
endfunction()

# quorvane_sources(var [RECURSE] FOLDERS dir...): the .cpp and .h of those folders (with RECURSE, of
# their subfolders too). The glob is checked on every build, so files added later are picked up.
function(quorvane_sources var)
  cmake_parse_arguments(A "RECURSE" "" "FOLDERS" ${ARGN})
  set(patterns)
  foreach(dir ${A_FOLDERS})
    list(APPEND patterns ${dir}/*.cpp ${dir}/*.h)
  endforeach()
  if(A_RECURSE)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB files CONFIGURE_DEPENDS ${patterns})
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# Precompiled header of a target: the owner builds it, widget-level targets reuse it, NO_PCH none.
function(quorvane_pch name no_pch)
  if(no_pch)
    return()
  elseif(name STREQUAL QV_PCH_OWNER)
    target_precompile_headers(${name} PRIVATE ${QV_PCH_HEADERS})
  else()
    target_precompile_headers(${name} REUSE_FROM ${QV_PCH_OWNER})
  endif()
endfunction()

# quorvane_library(name SOURCES ... LIBS ... [NO_PCH]): a static library linking only the libraries
# below it (LIBS). Headers are listed among the sources, so automoc always sees every Q_OBJECT class.
function(quorvane_library name)
  cmake_parse_arguments(A "NO_PCH" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  quorvane_pch(${name} "${A_NO_PCH}")
  quorvane_register(${name})
endfunction()

# quorvane_test(name SOURCES ... LIBS ...): one test executable per subsystem.
function(quorvane_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE qv_testmain ${A_LIBS})
  quorvane_pch(${name} FALSE)
  quorvane_register(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 1200)
endfunction()

# Writes the map scripts/check_structure.py reads: the project's targets in the order they were
# defined, the sources of each and the links between them.
function(quorvane_write_structure_map file)
  get_property(targets GLOBAL PROPERTY QV_TARGETS)
  set(text "root ${CMAKE_SOURCE_DIR}\n")
  foreach(t ${targets})
    string(APPEND text "target ${t}\n")
  endforeach()
  foreach(t ${targets})
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(srcs ${t} SOURCES)
    foreach(s ${srcs})
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${dir}/${s}")
      endif()
      string(APPEND text "src ${t} ${s}\n")
    endforeach()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      foreach(l ${libs})
        if(l IN_LIST targets)
          string(APPEND text "dep ${t} ${l}\n")
        endif()
      endforeach()
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
