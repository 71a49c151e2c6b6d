# Request and response facts, MIME heads, HTTP dates and heads, browser identification.
jv_add_test(upqlib_http_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DocumentInfoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ParseMimeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HTTPDateTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HTTPHeaderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ManualClock.cpp
  LIBS upqlib)

# The parsers of request heads and MIME heads, fed with anything.
foreach(fuzzer request_head mime_head)
  jv_add_fuzzer(upqlib_${fuzzer}_fuzz LABEL upqlib
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/upqlib_${fuzzer}_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/upqlib_${fuzzer}_fuzz.cpp
    LIBS upqlib)
endforeach()
