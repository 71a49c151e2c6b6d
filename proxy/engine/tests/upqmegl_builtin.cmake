# The built-in plug-in's pages, end to end through the engine on loopback.
jv_add_test(upqmegl_builtin_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuiltInPagesTest.cpp
  LIBS upqmegl_engine_harness)
target_include_directories(upqmegl_builtin_test PRIVATE ${CMAKE_SOURCE_DIR}/proxy/src/uppl/tests)
