# Tests of the window control: the null control and the hidden-window record anywhere, the X11
# control against the runner's Xvfb with openbox (label x11).
set(x11_tests ${CMAKE_CURRENT_LIST_DIR})

jv_add_test(jvplatform_window_control_test LABEL platform
  SOURCES ${x11_tests}/WindowControlTest.cpp LIBS jvplatform)

jv_add_test_helper(jvplatform_x11_client SOURCES ${x11_tests}/X11TestClient.cpp LIBS PkgConfig::XCB)
jv_add_test_helper(jvplatform_x11_hider SOURCES ${x11_tests}/X11TestHider.cpp LIBS jvplatform)
# It minimises, hides and closes windows on the shared test display: nothing runs beside it.
jv_add_test(jvplatform_x11_window_control_test LABEL platform EXTRA_LABELS x11 SERIAL
  SOURCES ${x11_tests}/X11WindowControlTest.cpp LIBS jvplatform PkgConfig::XCB)
add_dependencies(jvplatform_x11_window_control_test jvplatform_x11_client jvplatform_x11_hider)
