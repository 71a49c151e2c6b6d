# The test support's own: programs a test starts end with what they started.
jv_add_test(upqnet_test_support_test LABEL upqsocks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChildProcessTest.cpp
  LIBS upqnet_test_support)
target_include_directories(upqnet_test_support_test PRIVATE
                           ${CMAKE_SOURCE_DIR}/platform/core/tests)
