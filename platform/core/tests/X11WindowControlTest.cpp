// The window control against a real X server with openbox: other programs' windows are
// listed, hidden, shown again, reported when minimised or restored, and keys are kept away
// from them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DataRoot.h"
#include "ScratchDir.h"
#include "WindowControl.h"
#include "X11TestDisplay.h"

extern char** environ;

namespace jv {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

bool eventually(const std::function<bool()>& condition) {
  auto end = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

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

// Another program with one top-level window on the test display.
class TestClient {
 public:
  TestClient(const std::string& title, bool dock) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = JV_TEST_BIN_DIR "/jvplatform_x11_client";
    std::vector<char*> argv = {program.data(), const_cast<char*>(title.c_str()),
                               const_cast<char*>(dock ? "dock" : "normal"), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The client prints its window id once the window is mapped.
    std::string line;
    pollfd ready = {out[0], POLLIN, 0};
    char c = 0;
    while (pid_ && poll(&ready, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') {
      line += c;
    }
    close(out[0]);
    window_ = std::strtoul(line.c_str(), nullptr, 16);
  }
  ~TestClient() { stop(); }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  pid_t pid() const { return pid_; }
  WindowId window() const { return window_; }

 private:
  pid_t pid_ = 0;
  WindowId window_ = 0;
};

// The test's own view of the display, on a connection of its own: what the window manager did
// and what another program would do.
class Observer {
 public:
  Observer() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    wmState_ = atom("WM_STATE");
  }
  ~Observer() { xcb_disconnect(connection_); }

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }

  bool viewable(xcb_window_t window) {
    auto reply = own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  }
  bool iconic(xcb_window_t window) {
    auto value = property(window, wmState_, wmState_);
    return value.size() >= 1 && value[0] == 3;
  }
  // Iconic and off the screen: the window manager has finished minimising it (openbox
  // animates that, and a restore in the middle of the animation can get lost).
  bool minimised(xcb_window_t window) { return iconic(window) && !viewable(window); }
  bool restored(xcb_window_t window) { return viewable(window) && !iconic(window); }
  bool listed(xcb_window_t window) {
    std::vector<uint32_t> list = property(root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    return std::find(list.begin(), list.end(), window) != list.end();
  }
  xcb_window_t activeWindow() {
    std::vector<uint32_t> active = property(root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.empty() ? XCB_NONE : active[0];
  }

  // What a program does to minimise its own window (ICCCM).
  void minimise(xcb_window_t window) {
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom("WM_CHANGE_STATE");
    request.data.data32[0] = 3;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
  }
  // What a program does to bring its minimised window back.
  void restore(xcb_window_t window) {
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
  }

  // A top-level window of the test's own process, as the desk's own windows are.
  xcb_window_t createOwnWindow() {
    xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    uint32_t pid = getpid();
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    return window;
  }

  bool canGrab(xcb_keycode_t key, uint16_t modifiers) {
    if (!grab(key, modifiers)) return false;
    xcb_ungrab_key(connection_, key, root_, modifiers);
    xcb_flush(connection_);
    return true;
  }
  // Held until the observer disconnects.
  bool grab(xcb_keycode_t key, uint16_t modifiers) {
    auto* error = xcb_request_check(connection_,
                                    xcb_grab_key_checked(connection_, 0, root_, modifiers, key,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
  }
  // The first key that makes `keysym` with no modifier.
  xcb_keycode_t keycodeOf(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    auto mapping = own(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = 0; i < count; ++i) {
      if (symbols[i * mapping->keysyms_per_keycode] == keysym) return setup->min_keycode + i;
    }
    return 0;
  }

 private:
  template <typename T>
  static std::unique_ptr<T, decltype(&std::free)> own(T* reply) {
    return {reply, &std::free};
  }
  xcb_atom_t atom(const char* name) {
    auto reply = own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
  }
  std::vector<uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    auto reply = own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->value_len == 0) return {};
    std::vector<uint32_t> values(reply->value_len);
    std::memcpy(values.data(), xcb_get_property_value(reply.get()), values.size() * 4);
    return values;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t wmState_;
};

// Reports of the control, as the desk's GUI thread would receive them.
class Reports {
 public:
  void add(const WindowEvent& event) {
    std::lock_guard<std::mutex> hold(mutex_);
    events_.push_back(event);
    arrived_.notify_all();
  }
  // Waits until there are `count` reports about `window`.
  bool waitFor(WindowId window, size_t count) {
    std::unique_lock<std::mutex> hold(mutex_);
    return arrived_.wait_for(hold, kPatience, [&] { return aboutLocked(window).size() >= count; });
  }
  // The reports about `window` so far, oldest first (other tests' windows are passed over).
  std::vector<WindowEvent> about(WindowId window) {
    std::lock_guard<std::mutex> hold(mutex_);
    return aboutLocked(window);
  }

 private:
  std::vector<WindowEvent> aboutLocked(WindowId window) const {
    std::vector<WindowEvent> found;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(found),
                 [window](const WindowEvent& event) { return event.window == window; });
    return found;
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<WindowEvent> events_;
};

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
    control_->setListener([this](const WindowEvent& event) { reports_.add(event); });
  }

  std::unique_ptr<TestClient> startClient(const std::string& title, bool dock = false) {
    auto client = std::make_unique<TestClient>(title, dock);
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

// The runner's openbox publishes its check window, which names itself.
TEST_F(X11WindowControlTest, SeesTheWindowManagerRun) {
  EXPECT_TRUE(control_->windowManagerRunning());
}

TEST_F(X11WindowControlTest, HidesWindowsAndShowsThemAgain) {
  auto normal = startClient("normal");
  auto panel = startClient("panel", /*dock=*/true);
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
