# Shutdown wakes the accept loop of an engine that has served nothing.

jv_add_test(upqmegl_shutdown_wake_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShutdownWakeTest.cpp
  LIBS upqmegl_engine_harness)
