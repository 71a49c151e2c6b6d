# The FTP and Gopher generators and the unknown-protocol page: FTP against a real server
# (pyftpdlib, skipped when missing) and scripted servers, Gopher against scripted servers.
jv_add_test(upqprtcl_ftp_gopher_test LABEL upqprtcl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FTPGopherHarness.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FTPTestServer.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FTPScriptedSession.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FTPRealServerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FTPScriptedServerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GopherGeneratorTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/UnknownProtocolHandlerTest.cpp
  LIBS upqnet_test_support upqprtcl)
