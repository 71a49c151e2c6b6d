# Strings, containers, exceptions, logging and the INI database of upqlib.
jv_add_test(upqlib_strings_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LiteStringTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AStringTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AVPSeqTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AExceptionTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SkiplistTest.cpp
  LIBS upqlib)
jv_add_test(upqlib_logging_test LABEL upqlib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessageManagerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/IniDatabaseTest.cpp
  LIBS upqlib)
