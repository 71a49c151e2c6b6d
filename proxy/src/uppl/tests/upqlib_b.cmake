# Threads, locks, thread pools, the registry store and the system functions.
jv_add_test(upqlib_threads_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AMutexTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ACondVarTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MIQEventSemaphoreTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AThreadTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ThreadTestSupport.cpp
  LIBS upqlib)
jv_add_test(upqlib_pools_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ThreadPoolTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ThreadTestSupport.cpp
  LIBS upqlib)

add_library(upqlib_test_module MODULE ${CMAKE_CURRENT_LIST_DIR}/TestModule.cpp)
# Kept out of the install folder: each test links it into its own.
set_target_properties(upqlib_test_module PROPERTIES LIBRARY_OUTPUT_DIRECTORY
                                                    ${CMAKE_BINARY_DIR}/tests)
jv_add_test_helper(upqlib_shared_mem_holder
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SharedMemHolder.cpp
  LIBS upqlib)
jv_add_test(upqlib_system_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SysDBTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SysFunctionsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SysSharedMemTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ADLModuleTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DirectoryListingTest.cpp
  LIBS upqlib jvplatform)
add_dependencies(upqlib_system_test upqlib_test_module upqlib_shared_mem_holder)
target_compile_definitions(upqlib_system_test PRIVATE
  UPQ_TEST_MODULE="$<TARGET_FILE:upqlib_test_module>"
  UPQ_SHARED_MEM_HOLDER="$<TARGET_FILE:upqlib_shared_mem_holder>")
