# CGI forms.
jv_add_test(upqlib_cgi_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CGIFormTest.cpp
  LIBS upqlib)
