// Tests that need a real X server (label x11) use the one the test runner started, named in
// JV_TEST_DISPLAY, and are skipped when there is none.
#pragma once

#include <cstdlib>

namespace jv::test {

// Points DISPLAY at the runner's X server; false when there is none.
inline bool useX11TestDisplay() {
  const char* display = std::getenv("JV_TEST_DISPLAY");
  if (!display || !*display) return false;
  ::setenv("DISPLAY", display, 1);
  return true;
}

}  // namespace jv::test
