# Tests of the test support itself: a test's data root goes with all it holds.
set(support_tests ${CMAKE_CURRENT_LIST_DIR})

jv_add_test(jvplatform_scratch_dir_test LABEL platform
  SOURCES ${support_tests}/ScratchDirTest.cpp LIBS jvplatform)
