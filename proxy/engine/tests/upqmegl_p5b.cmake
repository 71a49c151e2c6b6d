# The request pipeline, MEG dispatch and the server life cycle, end to end on loopback.

# The end-to-end plug-in: a real library that the engine loads from its registry record; kept
# out of the install folder.
add_library(upqmegl_e2e_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/E2EPlugin.cpp)
target_link_libraries(upqmegl_e2e_plugin PRIVATE upqmegl)
set_target_properties(upqmegl_e2e_plugin PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  CXX_VISIBILITY_PRESET hidden)

add_library(upqmegl_engine_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/EngineHarness.cpp)
target_include_directories(upqmegl_engine_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR}
                                                  PRIVATE ${CMAKE_SOURCE_DIR}/proxy/src/uppl/tests)
target_link_libraries(upqmegl_engine_harness PUBLIC upqmegl upqnet_test_support ${CMAKE_DL_LIBS}
                                             PRIVATE jvplatform)
add_dependencies(upqmegl_engine_harness upqmegl_e2e_plugin upqprtcl)
target_compile_definitions(upqmegl_engine_harness PRIVATE
  UPQMEGL_TEST_JVC="$<TARGET_FILE_DIR:upqmegl>"
  UPQMEGL_E2E_PLUGIN="$<TARGET_FILE:upqmegl_e2e_plugin>")

# The engine's reading of request heads is not exported; its tests and fuzzer compile it in.
set(upqmegl_head_reading ${CMAKE_CURRENT_LIST_DIR}/../HeadCollector.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/../RequestHead.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/../RequestTarget.cpp)

jv_add_test(upqmegl_pipeline_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PipelineTextTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RequestHeadTest.cpp
  LIBS upqmegl jvurl)
# The pipeline's own helpers are not exported; the test compiles them in.
target_sources(upqmegl_pipeline_test PRIVATE ${upqmegl_head_reading}
  ${CMAKE_CURRENT_LIST_DIR}/../HeadText.cpp ${CMAKE_CURRENT_LIST_DIR}/../BrowserHead.cpp)

# The reading of request heads fed with anything: refused, or decided on what is sent upstream.
jv_add_fuzzer(upqmegl_head_fuzz LABEL upqmegl
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/upqmegl_head_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/RequestHeadFuzz.cpp ${upqmegl_head_reading}
  LIBS upqmegl upqnet_test_support sitedb jvurl)

jv_add_test(upqmegl_server_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EngineServerTest.cpp
  LIBS upqmegl_engine_harness)

jv_add_test(upqmegl_shutdown_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EngineShutdownTest.cpp
  LIBS upqmegl_engine_harness)

jv_add_test(upqmegl_limits_test LABEL upqmegl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EngineLimitsTest.cpp
  LIBS upqmegl_engine_harness)
