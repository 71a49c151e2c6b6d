# Tests of starting programs and watching their process trees.
set(process_tests ${CMAKE_CURRENT_LIST_DIR})

jv_add_test_helper(jvplatform_process_helper SOURCES ${process_tests}/ProcessHelper.cpp)

jv_add_test(jvplatform_process_test LABEL platform
  SOURCES ${process_tests}/ProcessLauncherTest.cpp ${process_tests}/ProcessWatcherTest.cpp
  LIBS jvplatform)
add_dependencies(jvplatform_process_test jvplatform_process_helper)
