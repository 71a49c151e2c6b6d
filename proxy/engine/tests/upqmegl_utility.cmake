# The plug-in utility functions: head builder, forms, INI files, settings, image maps, MIME heads.
jv_add_test(upqmegl_utility_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PluginUtilityTest.cpp
  LIBS upqmegl)
target_include_directories(upqmegl_utility_test PRIVATE ${CMAKE_SOURCE_DIR}/proxy/src/uppl/tests)
