# Rule language, rule sets, MEG registration and the plug-in function interface.
set(upqlib_test_support ${CMAKE_SOURCE_DIR}/proxy/src/uppl/tests)

# The test plug-in: a real library, loaded with dlopen; kept out of the install folder.
add_library(upqmegl_test_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/TestPlugin.cpp)
target_link_libraries(upqmegl_test_plugin PRIVATE upqmegl)
set_target_properties(upqmegl_test_plugin PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  CXX_VISIBILITY_PRESET hidden)

jv_add_test(upqmegl_rules_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RuleLanguageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RuleSetTest.cpp
          ${upqlib_test_support}/ManualClock.cpp
  LIBS upqmegl)
target_include_directories(upqmegl_rules_test PRIVATE ${upqlib_test_support})

jv_add_test(upqmegl_plugins_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MEGRegistrationTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PluginInterfaceTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PluginMEGTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TestPluginHost.cpp
          ${upqlib_test_support}/ManualClock.cpp
  LIBS upqmegl ${CMAKE_DL_LIBS})
target_include_directories(upqmegl_plugins_test PRIVATE ${upqlib_test_support})
add_dependencies(upqmegl_plugins_test upqmegl_test_plugin)
target_compile_definitions(upqmegl_plugins_test PRIVATE
  UPQMEGL_TEST_PLUGIN="$<TARGET_FILE:upqmegl_test_plugin>")

# The rule parser, fed with anything.
jv_add_fuzzer(upqmegl_rule_fuzz LABEL upqmegl
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/upqmegl_rule_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/upqmegl_rule_fuzz.cpp
  LIBS upqmegl)
