// The hook against a real X server with openbox, through the library's exports: in mode 1 a
// minimised program window is hidden and reported with its owner's process id, in mode 0 it
// comes back unreported, dialogs are ignored, and nothing is posted after the last unhook.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "WindowControl.h"
#include "X11TestDisplay.h"
#include "X11TestSupport.h"
#include "guardhook.h"

namespace jv {
namespace {

using test::eventually;
using test::kPatience;
using test::Observer;
using test::TestClient;

struct Post {
  std::string message;
  int pid;
  uint32_t window;
};

// The desk window's side: what the hook posted to it.
struct DeskWindow {
  static void post(void* context, const char* message, int pid, uint32_t window) {
    static_cast<DeskWindow*>(context)->posts.add(Post{message, pid, window});
  }
  AppletNotifyWindow notifyWindow() { return AppletNotifyWindow{&DeskWindow::post, this}; }

  test::ReportLog<Post> posts;
};

class GuardhookX11Test : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::useX11TestDisplay()) GTEST_SKIP() << "no test X server (JV_TEST_DISPLAY)";
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
      unsetenv(name);
    }
    setenv("JOYVALE_ROOT", root_.path().c_str(), 1);
    observer_ = std::make_unique<Observer>();
  }
  void TearDown() override {
    if (control_) control_->showHidden();
  }

  std::unique_ptr<TestClient> startClient(const std::string& title,
                                          TestClient::Kind kind = TestClient::Kind::Normal) {
    auto client = std::make_unique<TestClient>(title, kind);
    uint32_t window = client->window();
    EXPECT_TRUE(eventually([&] {
      return observer_->listed(window) && observer_->viewable(window);
    })) << "the window manager did not take the test client's window";
    return client;
  }

  // Takes the desk's window control, which the hook shares, once the test's windows are there:
  // a control started then knows them all, so none is minimised before it watches it.
  void watch() {
    control_ = WindowControl::shared();
    ASSERT_TRUE(control_->available());
  }

  // Minimises `window` as its program would, and waits until the watch has handled it: the
  // report reaches a listener added after the hook's, so the hook has had it first.
  void minimiseAndWait(uint32_t window) {
    std::mutex mutex;
    std::condition_variable seen;
    bool reported = false;
    WindowControl::ListenerId fence = control_->addListener([&](const WindowEvent& event) {
      if (event.window != window || event.kind != WindowEvent::Kind::Minimised) return;
      std::lock_guard<std::mutex> hold(mutex);
      reported = true;
      seen.notify_all();
    });
    observer_->minimise(window);
    std::unique_lock<std::mutex> hold(mutex);
    EXPECT_TRUE(seen.wait_for(hold, kPatience, [&] { return reported; }))
        << "the minimise was not reported";
    hold.unlock();
    control_->removeListener(fence);
  }

  // Waits until `count` posts name `window`; all of them.
  std::vector<Post> waitForPosts(uint32_t window, size_t count) {
    desk_.posts.waitFor(window, count);
    return desk_.posts.about(window);
  }

  test::ScratchDir root_;
  std::unique_ptr<Observer> observer_;
  DeskWindow desk_;  // outlives the hook's watch
  std::shared_ptr<WindowControl> control_;
};

TEST_F(GuardhookX11Test, HidesAndReportsInModeOneAndUndoesInModeZero) {
  auto client = startClient("programme");
  uint32_t window = client->window();
  watch();
  ASSERT_EQ(SetAppletSecurityHook(1, desk_.notifyWindow()), 1);

  // Mode 1: hidden through the desk's window control and reported with the owner's pid.
  minimiseAndWait(window);
  std::vector<Post> posts = waitForPosts(window, 1);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].message, "AppletMinimized");
  EXPECT_EQ(posts[0].pid, client->pid());
  EXPECT_EQ(control_->hiddenWindows(), std::vector<WindowId>{window});

  // Its program brings it back: the desk is asked.
  observer_->restore(window);
  posts = waitForPosts(window, 2);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].message, "AppletQueried");
  EXPECT_EQ(posts[1].pid, client->pid());
  ASSERT_TRUE(eventually([&] { return observer_->restored(window); }));

  // Mode 0, nested: the window comes back at once and nothing is posted.
  ASSERT_EQ(SetAppletSecurityHook(0, desk_.notifyWindow()), 1);
  minimiseAndWait(window);
  EXPECT_TRUE(eventually([&] { return observer_->restored(window); }))
      << "the minimised window did not come back";
  EXPECT_EQ(desk_.posts.about(window).size(), 2u);

  // Back to the first level: mode 1 again.
  ASSERT_EQ(UnhookAppletSecurityHook(), 1);
  minimiseAndWait(window);
  posts = waitForPosts(window, 3);
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[2].message, "AppletMinimized");

  // After the last unhook nothing more comes.
  ASSERT_EQ(UnhookAppletSecurityHook(), 1);
  control_->show(window);
  ASSERT_TRUE(eventually([&] { return observer_->restored(window); }));
  minimiseAndWait(window);
  EXPECT_EQ(desk_.posts.about(window).size(), 3u) << "posted after the last unhook";
}

TEST_F(GuardhookX11Test, IgnoresDialogs) {
  auto client = startClient("programme avec dialogue", TestClient::Kind::Dialog);
  uint32_t dialog = client->dialog();
  ASSERT_TRUE(eventually([&] { return observer_->listed(dialog); }));
  auto fence = startClient("témoin");
  watch();
  ASSERT_EQ(SetAppletSecurityHook(1, desk_.notifyWindow()), 1);

  // Minimising the window takes its dialog along; only the window is reported. The window is
  // reported first and the dialog's minimise is waited for, so a post about it would be in.
  minimiseAndWait(client->window());
  ASSERT_TRUE(eventually([&] { return observer_->minimised(dialog); }));
  ASSERT_EQ(waitForPosts(client->window(), 1).size(), 1u);
  minimiseAndWait(fence->window());
  ASSERT_EQ(waitForPosts(fence->window(), 1).size(), 1u);
  EXPECT_TRUE(desk_.posts.about(dialog).empty()) << "a dialog was reported";
  EXPECT_EQ(UnhookAppletSecurityHook(), 1);
}

}  // namespace
}  // namespace jv
