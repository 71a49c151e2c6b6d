# Sockets, data buffers, MEG descriptors and the task scheduler of upqlib.
jv_add_test(upqlib_sockets_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SocketTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DataSocketWriteTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ThreadTestSupport.cpp
  LIBS upqlib)
jv_add_test(upqlib_buffers_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataBufferTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DataBufferThreadTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MEGMetaTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ManualClock.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ThreadTestSupport.cpp
  LIBS upqlib)

add_library(upqlib_test_tasks MODULE ${CMAKE_CURRENT_LIST_DIR}/TestTaskModule.cpp)
target_link_libraries(upqlib_test_tasks PRIVATE upqlib)
# Kept out of the install folder: each test links it into its own.
set_target_properties(upqlib_test_tasks PROPERTIES LIBRARY_OUTPUT_DIRECTORY
                                                   ${CMAKE_BINARY_DIR}/tests)
jv_add_test(upqlib_tasks_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TaskWindowTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TaskTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TaskManagerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ManualClock.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ThreadTestSupport.cpp
  LIBS upqlib jvplatform)
add_dependencies(upqlib_tasks_test upqlib_test_tasks)
target_compile_definitions(upqlib_tasks_test PRIVATE
  UPQ_TEST_TASKS="$<TARGET_FILE:upqlib_test_tasks>")
