# The socket layer, the generator base, the HTTP generator and the HTTPS tunnel, against real
# peers started by the tests (nginx, tinyproxy, dante, curl) and scripted servers.
add_library(upqnet_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurlBrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FakeServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeneratorHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LenientPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopbackClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetTestFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeerServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RawOrigin.cpp)
target_include_directories(upqnet_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}
                           PRIVATE ${CMAKE_SOURCE_DIR}/platform/core/tests)
target_link_libraries(upqnet_test_support PUBLIC upqprtcl jvurl GTest::gtest)

jv_add_test(upqsocks_test LABEL upqsocks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UpstreamSettingsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SocketServicesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SocksTest.cpp
  LIBS upqnet_test_support upqsocks)

jv_add_test(upqprtcl_http_test LABEL upqprtcl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnswerBodyTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GeneratorBaseTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HttpGeneratorTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HttpThroughPeersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HttpsTunnelTest.cpp
  LIBS upqnet_test_support upqprtcl)

# The framing of answer bodies, fed with anything.
jv_add_fuzzer(upqprtcl_answer_body_fuzz LABEL upqprtcl
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/upqprtcl_answer_body_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/upqprtcl_answer_body_fuzz.cpp
  LIBS upqprtcl)
