// What the tests against the runner's X server share: waiting for the display to settle,
// other programs' windows (the helper jvplatform_x11_client) and the test's own view of the
// display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace jv::test {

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

// Another program with a top-level window on the test display. Its windows take the window
// manager's close request, which ends the program.
class TestClient {
 public:
  enum class Kind {
    Normal,
    Dock,    // a panel, which window managers do not let anyone minimise
    Dialog,  // a normal window and a dialog transient for it
    Icon,    // a normal window with its own picture in two sizes (see X11TestClient.cpp)
  };

  TestClient(const std::string& title, Kind kind) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = JV_TEST_BIN_DIR "/jvplatform_x11_client";
    const char* kinds[] = {"normal", "dock", "dialog", "icon"};
    std::vector<char*> argv = {program.data(), const_cast<char*>(title.c_str()),
                               const_cast<char*>(kinds[static_cast<int>(kind)]), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The client prints the id of each window once its windows are mapped.
    window_ = readWindowId(out[0]);
    if (kind == Kind::Dialog) dialog_ = readWindowId(out[0]);
    close(out[0]);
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
  // Whether the program has ended by itself (it is reaped then).
  bool ended() {
    if (pid_ <= 0) return true;
    if (waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    pid_ = 0;
    return true;
  }
  pid_t pid() const { return pid_; }
  uint32_t window() const { return window_; }
  uint32_t dialog() const { return dialog_; }

 private:
  uint32_t readWindowId(int fd) {
    std::string line;
    pollfd ready = {fd, POLLIN, 0};
    char c = 0;
    while (pid_ && poll(&ready, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return std::strtoul(line.c_str(), nullptr, 16);
  }

  pid_t pid_ = 0;
  uint32_t window_ = 0;
  uint32_t dialog_ = 0;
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

// Reports about windows (anything with a `window` member) that another thread delivers, as a
// GUI thread would receive them.
template <typename Report>
class ReportLog {
 public:
  void add(Report report) {
    std::lock_guard<std::mutex> hold(mutex_);
    reports_.push_back(std::move(report));
    arrived_.notify_all();
  }
  // Waits until there are `count` reports about `window`.
  bool waitFor(uint32_t window, size_t count) {
    std::unique_lock<std::mutex> hold(mutex_);
    return arrived_.wait_for(hold, kPatience, [&] { return aboutLocked(window).size() >= count; });
  }
  // The reports about `window` so far, oldest first (other tests' windows are passed over).
  std::vector<Report> about(uint32_t window) {
    std::lock_guard<std::mutex> hold(mutex_);
    return aboutLocked(window);
  }

 private:
  std::vector<Report> aboutLocked(uint32_t window) const {
    std::vector<Report> found;
    std::copy_if(reports_.begin(), reports_.end(), std::back_inserter(found),
                 [window](const Report& report) { return report.window == window; });
    return found;
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Report> reports_;
};

}  // namespace jv::test
