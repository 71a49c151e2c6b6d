# File types by extension.
jv_add_test(upqlib_fileext_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileExtTest.cpp
  LIBS upqlib)
