// The x11 runner for Qt tests: they run on the test runner's X server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>

namespace {

TEST(X11GuiTest, RunsOnTheTestXServer) {
  EXPECT_EQ(QGuiApplication::platformName(), "xcb");
  EXPECT_EQ(qgetenv("DISPLAY"), qgetenv("JV_TEST_DISPLAY"));
  QWidget window;
  window.resize(120, 80);
  window.show();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!window.windowHandle()->isExposed() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_TRUE(window.windowHandle()->isExposed());
}

}  // namespace
