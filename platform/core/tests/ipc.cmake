# Tests of the named cross-process objects, window endpoints and DDE-lite; most of them run
# the helper program as the other process.
set(ipc_tests ${CMAKE_CURRENT_LIST_DIR})

jv_add_test_helper(jvplatform_ipc_helper SOURCES ${ipc_tests}/IpcHelper.cpp LIBS jvplatform)

jv_add_test(jvplatform_ipc_test LABEL platform
  SOURCES ${ipc_tests}/NamedMutexTest.cpp ${ipc_tests}/NamedSemaphoreTest.cpp
          ${ipc_tests}/NamedEventTest.cpp ${ipc_tests}/SharedBlockTest.cpp
          ${ipc_tests}/WindowEndpointTest.cpp ${ipc_tests}/DdeTest.cpp
  LIBS jvplatform)
add_dependencies(jvplatform_ipc_test jvplatform_ipc_helper)
