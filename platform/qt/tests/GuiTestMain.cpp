// main() of the Qt tests. GUI tests run offscreen; tests built with JV_X11_TEST run on the X
// server of the test runner (JV_TEST_DISPLAY) and are all skipped when there is none.
#include <gtest/gtest.h>

#include <cstdio>

#include "Application.h"
#include "X11TestDisplay.h"

namespace {

// Skips every test. Google Test prints no "[  SKIPPED ]" line for a skip here, and that line is
// what tells ctest a test was skipped, so it is printed too.
class NoX11Display : public testing::Environment {
 public:
  void SetUp() override {
    std::printf("[  SKIPPED ] no test X server (JV_TEST_DISPLAY)\n");
    GTEST_SKIP();
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef JV_X11_TEST
  if (!jv::test::useX11TestDisplay()) {
    testing::AddGlobalTestEnvironment(new NoX11Display);
    return RUN_ALL_TESTS();
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
#else
  // A test may give the offscreen platform a screen of its own ("offscreen:configfile=...").
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  jv::Application app(argc, argv);
  return RUN_ALL_TESTS();
}
