# The plug-in registry and the proxy login.
set(upqlib_test_support ${CMAKE_SOURCE_DIR}/proxy/src/uppl/tests)

# The registry's test plug-in: a real library that the tests copy into their install folder.
add_library(upqmegl_registry_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/RegistryTestPlugin.cpp)
target_link_libraries(upqmegl_registry_plugin PRIVATE upqmegl)
set_target_properties(upqmegl_registry_plugin PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  CXX_VISIBILITY_PRESET hidden)

jv_add_test(upqmegl_registry_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PluginRecordTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PluginLoadingTest.cpp
  LIBS upqmegl jvplatform ${CMAKE_DL_LIBS})
target_include_directories(upqmegl_registry_test PRIVATE ${upqlib_test_support})
add_dependencies(upqmegl_registry_test upqmegl_registry_plugin)
target_compile_definitions(upqmegl_registry_test PRIVATE
  UPQMEGL_REGISTRY_PLUGIN="$<TARGET_FILE:upqmegl_registry_plugin>")

jv_add_test(upqmegl_login_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProxyLoginTest.cpp
  LIBS upqmegl crypt)
target_include_directories(upqmegl_login_test PRIVATE ${upqlib_test_support})
