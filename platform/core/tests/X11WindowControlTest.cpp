// The window control against a real X server with openbox: other programs' windows are
// listed, hidden, shown again, reported when minimised or restored, and keys are kept away
// from them.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataRoot.h"
#include "ScratchDir.h"
#include "WindowControl.h"
#include "X11TestDisplay.h"
#include "X11TestSupport.h"

namespace jv {
namespace {

using namespace std::chrono_literals;
using test::eventually;
using test::kPatience;
using test::Observer;
using test::TestClient;

// Runs a program to its end; its exit status.
int run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

using Reports = test::ReportLog<WindowEvent>;

class X11WindowControlTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::useX11TestDisplay()) GTEST_SKIP() << "no test X server (JV_TEST_DISPLAY)";
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
      unsetenv(name);
    }
    setenv("JOYVALE_ROOT", root_.path().c_str(), 1);
    observer_ = std::make_unique<Observer>();
    startControl();
  }

  // A control started now knows every window already there before it returns.
  void startControl() {
    control_ = WindowControl::create();
    ASSERT_TRUE(control_->available());
    control_->addListener([this](const WindowEvent& event) { reports_.add(event); });
  }

  std::unique_ptr<TestClient> startClient(const std::string& title,
                                          TestClient::Kind kind = TestClient::Kind::Normal) {
    auto client = std::make_unique<TestClient>(title, kind);
    EXPECT_NE(client->window(), 0u) << "the test client did not start";
    WindowId window = client->window();
    EXPECT_TRUE(eventually([&] {
      return observer_->listed(window) && observer_->viewable(window);
    })) << "the window manager did not take the test client's window";
    return client;
  }

  std::optional<ClientWindow> listed(WindowId window) {
    for (const ClientWindow& candidate : control_->clientWindows()) {
      if (candidate.id == window) return candidate;
    }
    return std::nullopt;
  }

  std::filesystem::path recordFile() const { return root_.path() / "run/hidden-windows"; }

  test::ScratchDir root_;
  std::unique_ptr<Observer> observer_;
  Reports reports_;  // outlives the control, whose watch reports into it
  std::unique_ptr<WindowControl> control_;
};

TEST_F(X11WindowControlTest, ListsOtherProgramsWindowsButNotItsOwn) {
  auto client = startClient("Fenêtre à cacher");
  xcb_window_t own = observer_->createOwnWindow();
  ASSERT_TRUE(eventually([&] { return observer_->listed(own); }));

  std::optional<ClientWindow> window = listed(client->window());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->pid, client->pid());
  EXPECT_EQ(window->title, "Fenêtre à cacher");
  EXPECT_EQ(window->windowClass, "JvTestClient");
  EXPECT_TRUE(window->visible);
  EXPECT_FALSE(window->minimised);
  EXPECT_FALSE(window->taskbar);
  EXPECT_FALSE(listed(own)) << "a window of the control's own process was listed";
}

// A window's own picture: the smallest of its sizes that is wide enough, else the widest (a
// picture cut short does not count); none for a window that is gone.
TEST_F(X11WindowControlTest, GivesAWindowsOwnPictureInTheSizeAsked) {
  auto pictured = startClient("avec image", TestClient::Kind::Icon);
  auto plain = startClient("sans image");
  struct Case {
    int size, side;
    uint32_t colour;
  } cases[] = {{8, 16, 0xFFFFFF00u},
               {16, 16, 0xFFFFFF00u},
               {17, 32, 0xFFFF00FFu},
               {32, 32, 0xFFFF00FFu},
               {64, 32, 0xFFFF00FFu}};
  for (const Case& c : cases) {
    const WindowIcon icon = control_->icon(pictured->window(), c.size);
    ASSERT_EQ(icon.width, c.side) << c.size;
    EXPECT_EQ(icon.height, c.side) << c.size;
    ASSERT_EQ(icon.pixels.size(), size_t(c.side) * c.side) << c.size;
    EXPECT_EQ(icon.pixels.back(), c.colour) << c.size;
  }
  EXPECT_EQ(control_->icon(pictured->window(), 32).pixels.front(), 0u);
  // A window that gives none has none, or the window manager's own (openbox sets its default
  // picture on such windows).
  const WindowIcon none = control_->icon(plain->window(), 32);
  EXPECT_TRUE(none.empty() || none.pixels.back() != 0xFFFF00FFu);
  const WindowId gone = plain->window();
  plain->stop();
  EXPECT_TRUE(control_->icon(gone, 32).empty());
}

// The runner's openbox publishes its check window, which names itself.
TEST_F(X11WindowControlTest, SeesTheWindowManagerRun) {
  EXPECT_TRUE(control_->windowManagerRunning());
}

TEST_F(X11WindowControlTest, HidesWindowsAndShowsThemAgain) {
  auto normal = startClient("normal");
  auto panel = startClient("panel", TestClient::Kind::Dock);
  WindowId a = normal->window();
  WindowId dock = panel->window();
  ASSERT_TRUE(listed(dock) && listed(dock)->taskbar);

  ASSERT_TRUE(control_->hide(a));
  ASSERT_TRUE(control_->hide(dock));
  EXPECT_TRUE(control_->hide(a));  // hidden again, remembered once
  // The normal window is iconified; the panel, which cannot be minimised, is unmapped.
  EXPECT_TRUE(eventually([&] { return observer_->minimised(a); }));
  EXPECT_TRUE(eventually([&] { return !observer_->viewable(dock); }));
  EXPECT_EQ(control_->hiddenWindows(), (std::vector<WindowId>{a, dock}));
  char ids[32];
  std::snprintf(ids, sizeof ids, "\n0x%x\n0x%x\n", a, dock);
  EXPECT_TRUE(test::readText(recordFile().string()).ends_with(ids));

  control_->showHidden();
  EXPECT_TRUE(eventually([&] { return observer_->restored(a); }));
  EXPECT_TRUE(eventually([&] { return observer_->viewable(dock); }));
  EXPECT_TRUE(control_->hiddenWindows().empty());
  EXPECT_FALSE(std::filesystem::exists(recordFile()));
}

TEST_F(X11WindowControlTest, ShowingAgainSkipsAWindowClosedMeanwhile) {
  auto closing = startClient("closing");
  auto staying = startClient("staying");
  WindowId closed = closing->window();
  ASSERT_TRUE(control_->hide(closed));
  ASSERT_TRUE(control_->hide(staying->window()));
  EXPECT_TRUE(eventually([&] { return observer_->minimised(staying->window()); }));
  closing->stop();
  ASSERT_TRUE(eventually([&] { return !observer_->listed(closed); }));

  control_->showHidden();
  EXPECT_TRUE(eventually([&] { return observer_->viewable(staying->window()); }));
  EXPECT_TRUE(control_->hiddenWindows().empty());
}

TEST_F(X11WindowControlTest, ReportsMinimiseAndRestoreByOthersOnly) {
  auto client = startClient("watched");
  auto fence = startClient("fence");
  startControl();  // watching both windows from the start
  WindowId window = client->window();
  // Reports come in the order of the changes: once one about the fence is in, the watch has
  // seen everything that happened to the watched window before.
  size_t fenceReports = 0;
  auto passFence = [&] {
    if (fenceReports % 2 == 0) {
      observer_->minimise(fence->window());
    } else if (eventually([&] { return observer_->minimised(fence->window()); })) {
      observer_->restore(fence->window());
    }
    return reports_.waitFor(fence->window(), ++fenceReports);
  };

  // The control's own hiding and showing...
  ASSERT_TRUE(control_->hide(window));
  ASSERT_TRUE(eventually([&] { return observer_->minimised(window); }));
  control_->showHidden();
  ASSERT_TRUE(eventually([&] { return observer_->restored(window); }));
  ASSERT_TRUE(passFence());
  // ...then the program minimising its window itself and bringing it back.
  observer_->minimise(window);
  ASSERT_TRUE(reports_.waitFor(window, 1));
  ASSERT_TRUE(eventually([&] { return observer_->minimised(window); }));
  observer_->restore(window);
  ASSERT_TRUE(reports_.waitFor(window, 2));
  ASSERT_TRUE(passFence());

  std::vector<WindowEvent> reports = reports_.about(window);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, WindowEvent::Kind::Minimised);
  EXPECT_EQ(reports[1].kind, WindowEvent::Kind::RestoreRequested);
  for (const WindowEvent& report : reports) EXPECT_EQ(report.pid, client->pid());
}

TEST_F(X11WindowControlTest, ReportsReachEveryListenerAndTellTransientWindows) {
  auto client = startClient("with dialog", TestClient::Kind::Dialog);
  WindowId window = client->window();
  WindowId dialog = client->dialog();
  ASSERT_NE(dialog, 0u);
  ASSERT_TRUE(eventually([&] { return observer_->listed(dialog); }));
  startControl();  // watching both windows from the start
  Reports second;
  WindowControl::ListenerId secondId =
      control_->addListener([&second](const WindowEvent& event) { second.add(event); });

  // Minimising the window takes its dialog along.
  observer_->minimise(window);
  ASSERT_TRUE(reports_.waitFor(window, 1));
  ASSERT_TRUE(reports_.waitFor(dialog, 1));
  EXPECT_FALSE(reports_.about(window)[0].transient);
  EXPECT_TRUE(reports_.about(dialog)[0].transient);
  ASSERT_TRUE(second.waitFor(window, 1)) << "the second listener heard nothing";

  control_->removeListener(secondId);
  ASSERT_TRUE(eventually([&] { return observer_->minimised(window); }));
  observer_->restore(window);
  ASSERT_TRUE(reports_.waitFor(window, 2));
  EXPECT_EQ(second.about(window).size(), 1u) << "a removed listener was still called";
}

TEST_F(X11WindowControlTest, MinimisesWithoutRememberingAndAsksProgramsToClose) {
  auto client = startClient("to close");
  WindowId window = client->window();
  ASSERT_TRUE(control_->minimise(window));
  EXPECT_TRUE(eventually([&] { return observer_->minimised(window); }));
  EXPECT_TRUE(control_->hiddenWindows().empty());

  ASSERT_TRUE(control_->close(window));
  EXPECT_TRUE(eventually([&] { return client->ended(); })) << "the program did not close";
  // The server destroys the window once it has seen its program's connection end.
  ASSERT_TRUE(eventually([&] { return !listed(window); }));
  EXPECT_FALSE(control_->close(window)) << "a window that is gone";
  EXPECT_FALSE(control_->minimise(window));
}

TEST_F(X11WindowControlTest, ActivatingRestoresAMinimisedWindowAndFocusesIt) {
  auto client = startClient("to activate");
  WindowId window = client->window();
  observer_->minimise(window);
  ASSERT_TRUE(eventually([&] { return observer_->minimised(window); }));
  ASSERT_TRUE(listed(window) && listed(window)->minimised);

  ASSERT_TRUE(control_->activate(window));
  EXPECT_TRUE(eventually([&] { return observer_->viewable(window); }));
  EXPECT_TRUE(eventually([&] { return observer_->activeWindow() == window; }));
}

TEST_F(X11WindowControlTest, AStartAfterACrashShowsWhatTheCrashedRunHid) {
  auto client = startClient("left hidden");
  WindowId window = client->window();
  char id[16];
  std::snprintf(id, sizeof id, "%x", window);
  int status = run({JV_TEST_BIN_DIR "/jvplatform_x11_hider", id});
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "hider status " << status;
  ASSERT_TRUE(eventually([&] { return observer_->minimised(window); }));

  startControl();
  EXPECT_EQ(control_->hiddenWindows(), std::vector<WindowId>{window});
  control_->showHidden();
  EXPECT_TRUE(eventually([&] { return observer_->viewable(window); }));
  EXPECT_FALSE(std::filesystem::exists(recordFile()));
}

TEST_F(X11WindowControlTest, GrabbedKeysReachNoOtherClient) {
  // Chords no window manager binds, so the test owns them.
  const uint32_t kKeysymJ = 'j';
  const uint32_t kKeysymK = 'k';
  const uint16_t chordModifiers = kControl | kAlt | kSuper | kShift;
  xcb_keycode_t j = observer_->keycodeOf(kKeysymJ);
  xcb_keycode_t k = observer_->keycodeOf(kKeysymK);
  ASSERT_NE(j, 0);
  ASSERT_NE(k, 0);

  ASSERT_TRUE(control_->grabKeys({{kKeysymJ, chordModifiers}}));
  EXPECT_FALSE(observer_->canGrab(j, chordModifiers));
  EXPECT_FALSE(observer_->canGrab(j, chordModifiers | XCB_MOD_MASK_LOCK));  // Caps Lock on
  EXPECT_TRUE(observer_->canGrab(j, kControl | kAlt | kSuper));             // another chord
  control_->releaseKeys();
  EXPECT_TRUE(observer_->canGrab(j, chordModifiers));

  // A chord another client holds, or one no key makes, cannot be taken.
  ASSERT_TRUE(observer_->grab(k, chordModifiers));
  EXPECT_FALSE(control_->grabKeys({{kKeysymK, chordModifiers}}));
  EXPECT_FALSE(control_->grabKeys({{0x10ffffff, 0}}));
}

}  // namespace
}  // namespace jv
