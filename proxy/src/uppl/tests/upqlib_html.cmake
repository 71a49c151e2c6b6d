# HTML helpers, image maps and page graffiti.
jv_add_test(upqlib_html_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HtmlHelpersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/IMapTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MenuGraffitiTest.cpp
  LIBS upqlib)
