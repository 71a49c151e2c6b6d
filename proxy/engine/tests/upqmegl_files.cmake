# The data-files generator and the single-request mode.
jv_add_test(upqmegl_files_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileServerTest.cpp
  LIBS upqmegl)
target_include_directories(upqmegl_files_test PRIVATE ${CMAKE_SOURCE_DIR}/proxy/src/uppl/tests)
