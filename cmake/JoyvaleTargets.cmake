# Helpers shared by every component's CMakeLists.

include(GoogleTest)

# jv_label_needs(<target> <label>...): the tests carrying these labels run `target` (their own
# executable, or a program they start), so tests-<label> builds it.
function(jv_label_needs target)
  foreach(label IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY JV_TEST_LABELS ${label})
    set_property(GLOBAL APPEND PROPERTY JV_LABEL_TARGETS_${label} ${target})
  endforeach()
endfunction()

# One target per test label, tests-<label>, that builds what the tests of that label run (with
# the programs they start, which their executables depend on), so a tree built for some labels
# only (make test-tsan) builds nothing else. Called once every test is defined.
function(jv_add_label_targets)
  get_property(labels GLOBAL PROPERTY JV_TEST_LABELS)
  list(REMOVE_DUPLICATES labels)
  foreach(label IN LISTS labels)
    get_property(targets GLOBAL PROPERTY JV_LABEL_TARGETS_${label})
    list(REMOVE_DUPLICATES targets)
    add_custom_target(tests-${label})
    add_dependencies(tests-${label} ${targets})
  endforeach()
endfunction()

# Tests' own code (tests, the programs they start, fuzzers) carries line tables only, all that
# a failing test's backtrace reads: full debug information makes a test of Qt's widgets compile
# much longer.
set(JV_TEST_COMPILE_OPTIONS -g1)

# jv_add_test(NAME LABEL <component> SOURCES ... [LIBS ...] [TIMEOUT s] [SERIAL]
#             [RESOURCE_LOCK name])
# One GoogleTest executable in build/tests; each case becomes a ctest test carrying the
# component's label, so `ctest -L <component>` runs one component alone. SERIAL: no other test
# runs beside its cases (for tests that act on the whole X display). RESOURCE_LOCK: no two
# tests holding the same lock run together (e.g. one Chromium at a time).
function(jv_add_test name)
  cmake_parse_arguments(T "SERIAL" "LABEL;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;EXTRA_LABELS"
                        ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "jv_add_test(${name}) needs a LABEL")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  jv_label_needs(${name} ${T_LABEL} ${T_EXTRA_LABELS})
  target_compile_options(${name} PRIVATE ${JV_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${name} PRIVATE JV_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                             JV_INSTALL_DIR="${JV_INSTALL_DIR}"
                                             JV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             JV_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT})
  # gtest_discover_tests splits a list-valued property into separate arguments, so further
  # labels are set by a file ctest reads after the discovered tests.
  if(T_EXTRA_LABELS)
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_file}
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${T_LABEL};${T_EXTRA_LABELS}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
  set(properties)
  if(T_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(properties)
    list(JOIN properties " " properties)
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(WRITE ${properties_file}
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES ${properties})\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
  endif()
endfunction()

# jv_add_test_helper(NAME SOURCES ... [LIBS ...]): a small program that tests start.
function(jv_add_test_helper name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${JV_TEST_COMPILE_OPTIONS})
endfunction()

# jv_add_bench(NAME SOURCES ... [LIBS ...]): a Google Benchmark program run by `make bench`.
function(jv_add_bench name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# jv_add_fuzzer(NAME SOURCES ... [LIBS ...]): a libFuzzer target when clang builds the tree
# (configure with -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link so the libraries under test
# give coverage feedback too);
# with GCC the same source is linked to a small driver that replays the seed corpus, so the
# target always builds and its seeds always run in `make test`.
function(jv_add_fuzzer name)
  cmake_parse_arguments(T "" "LABEL;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE ${JV_TEST_COMPILE_OPTIONS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # New inputs go to a folder of the build, never into the committed seeds.
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    file(MAKE_DIRECTORY ${found})
    set(args -runs=2000 ${found} ${T_CORPUS})
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/fuzz/ReplayMain.cpp)
    set(args ${T_CORPUS})
  endif()
  if(T_LABEL)
    add_test(NAME ${name} COMMAND ${name} ${args})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL};fuzz" TIMEOUT 120)
    jv_label_needs(${name} ${T_LABEL} fuzz)
  endif()
endfunction()
