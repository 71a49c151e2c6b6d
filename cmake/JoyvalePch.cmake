# Precompiled headers for the code on Qt's widgets. Most of its translation units' compile time
# goes into the headers they parse (Qt's widgets, Google Test, the standard library), so these
# are precompiled once for the whole tree and every target of a kind reuses them:
#
#   jv_pch_qt       the standard library and Qt     libraries on Qt's widgets
#   jv_pch_qt_test  that and Google Test             tests on Qt's widgets
#
# A precompiled header serves only code compiled with the same code-generation options, so
# each is compiled like its users: position-independent for libraries, as programs for tests
# (-fPIE, and with the tests' own options), with the module macros of Qt's widgets. Qt Test
# stays out: its module defines macros (QT_TESTCASE_BUILDDIR) that the tests without it lack,
# and GCC drops a precompiled header made with a macro its user does not define (CMake's
# -Winvalid-pch tells). Programs other than tests, and the plain C++ code, parse their headers
# as before: with a precompiled standard library, GCC 12 reports -Warray-bounds false positives
# inside <string> (std::string's operator+ inlined into the plain tests).
# -DJV_PCH=OFF builds without them.

set(_jv_pch_std
  <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view>
  <thread> <unordered_map> <utility> <vector>)
set(_jv_pch_gtest <gtest/gtest.h> <gmock/gmock.h>)
set(_jv_pch_qt
  <QApplication> <QByteArray> <QCoreApplication> <QDialog> <QImage> <QLabel> <QLineEdit>
  <QList> <QMessageBox> <QObject> <QPainter> <QPointer> <QPushButton> <QRect> <QString>
  <QStringList> <QTimer> <QVBoxLayout> <QWidget>)

# A target that holds one precompiled header and nothing else; `tests`: compiled as the code
# of tests is (as programs' code, with jv_add_test's options).
function(_jv_pch_host name tests)
  set(source ${CMAKE_BINARY_DIR}/CMakeFiles/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  if(tests)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE ${JV_TEST_COMPILE_OPTIONS})
  endif()
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Whether `target` is compiled with Qt's widgets: through its own links or the usage
# requirements of what it links.
function(_jv_uses_qt_widgets target result)
  set(${result} FALSE PARENT_SCOPE)
  set(seen)
  set(waiting ${target})
  set(first TRUE)
  while(waiting)
    list(POP_FRONT waiting item)
    if(item IN_LIST seen OR item MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL "Qt6::Widgets")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${item} OR item MATCHES "^Qt6::")
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    if(first AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${item} LINK_LIBRARIES)
      if(links)
        list(APPEND waiting ${links})
      endif()
    endif()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND waiting ${links})
    endif()
    set(first FALSE)
  endwhile()
endfunction()

# Every target of the folder `dir` and the folders below it.
function(_jv_all_targets dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _jv_all_targets(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target is defined.
function(jv_precompile_headers)
  if(NOT JV_PCH OR NOT JV_WITH_QT)
    return()
  endif()
  _jv_all_targets(${CMAKE_SOURCE_DIR} targets)
  get_property(tests GLOBAL PROPERTY JV_TEST_TARGETS)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  _jv_pch_host(jv_pch_qt OFF ${_jv_pch_std} ${_jv_pch_qt})
  target_link_libraries(jv_pch_qt PRIVATE Qt6::Widgets)
  _jv_pch_host(jv_pch_qt_test ON ${_jv_pch_std} ${_jv_pch_gtest} ${_jv_pch_qt})
  target_link_libraries(jv_pch_qt_test PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^jv_pch_")
      continue()
    endif()
    set(test FALSE)
    if(target IN_LIST tests)
      set(test TRUE)
    elseif(type STREQUAL "EXECUTABLE")
      continue()
    endif()
    _jv_uses_qt_widgets(${target} qt)
    if(NOT qt)
      continue()
    endif()
    set(host jv_pch_qt)
    if(test)
      set(host jv_pch_qt_test)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
