# Pattern comparison of upqlib.
jv_add_test(upqlib_compare_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CompareUtilTest.cpp
  LIBS upqlib)
