# Tests of shortcut files (Desktop Entries, Internet shortcuts, binary Windows shortcuts),
# the XDG folders and icon look-up.
set(shortcut_tests ${CMAKE_CURRENT_LIST_DIR})

jv_add_test(jvplatform_shortcut_test LABEL platform
  SOURCES ${shortcut_tests}/ExecLineTest.cpp ${shortcut_tests}/DesktopEntryTest.cpp
          ${shortcut_tests}/InternetShortcutTest.cpp ${shortcut_tests}/XdgFoldersTest.cpp
          ${shortcut_tests}/IconFinderTest.cpp ${shortcut_tests}/ShellLinkReaderTest.cpp
  LIBS jvplatform)

jv_add_fuzzer(jvplatform_shell_link_fuzzer LABEL platform CORPUS ${shortcut_tests}/fuzz/lnk
  SOURCES ${shortcut_tests}/ShellLinkFuzz.cpp LIBS jvplatform)
jv_add_fuzzer(jvplatform_exec_line_fuzzer LABEL platform CORPUS ${shortcut_tests}/fuzz/exec
  SOURCES ${shortcut_tests}/ExecLineFuzz.cpp LIBS jvplatform)
