// The desk program as the tests on the test X server run it: a program started as a child
// process (killed if it outlives the test), and the test's own view of the display through
// xcb: the managed windows of a process, their place and state, the window manager's close,
// and a person's mouse and keys through XTest.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GroupGuard.h"

extern char** environ;

namespace jv::test {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

inline bool Eventually(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A program started by the test in a process group of its own, which is killed with what the
// program started when the test ends (or when the test process dies first). With
// `printsWindow`, its first line of output is the id of its window.
class Process {
 public:
  explicit Process(std::vector<std::string> argv, bool printsWindow = false) {
    int out[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (printsWindow && pipe2(out, O_CLOEXEC) == 0) {
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), environ) != 0) pid_ = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0) guard_ = std::make_unique<GroupGuard>(pid_);
    if (out[1] >= 0) close(out[1]);
    if (out[0] >= 0) {
      std::string line;
      pollfd ready = {out[0], POLLIN, 0};
      char c = 0;
      while (pid_ && poll(&ready, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
      }
      close(out[0]);
      window_ = std::strtoul(line.c_str(), nullptr, 16);
    }
  }
  // The program stays unreaped until here, so that its pid, the group's id, goes to no other
  // process before the group is killed.
  ~Process() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  xcb_window_t window() const { return window_; }
  bool Running() { return !Exit(); }
  // Its wait status once it has ended.
  std::optional<int> Exit() {
    siginfo_t info{};
    if (!status_ && pid_ > 0 && waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
      status_ = info.si_code == CLD_EXITED ? W_EXITCODE(info.si_status, 0) : info.si_status;
    }
    return status_;
  }

 private:
  pid_t pid_ = 0;
  std::unique_ptr<GroupGuard> guard_;
  xcb_window_t window_ = 0;
  std::optional<int> status_;
};

// The test's own view of the display.
class Observer {
 public:
  Observer() : connection_(xcb_connect(nullptr, nullptr)) {
    xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  }
  ~Observer() {
    xcb_ewmh_connection_wipe(&ewmh_);
    xcb_disconnect(connection_);
  }

  int ScreenWidth() const { return screen_->width_in_pixels; }
  int ScreenHeight() const { return screen_->height_in_pixels; }

  bool Viewable(xcb_window_t window) {
    auto reply = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  }
  // The managed windows of process `pid`.
  std::vector<xcb_window_t> WindowsOf(pid_t pid) {
    std::vector<xcb_window_t> found;
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_reply(&ewmh_, xcb_ewmh_get_client_list(&ewmh_, 0), &list,
                                        nullptr)) {
      return found;
    }
    for (uint32_t i = 0; i < list.windows_len; ++i) {
      uint32_t owner = 0;
      if (xcb_ewmh_get_wm_pid_reply(&ewmh_, xcb_ewmh_get_wm_pid(&ewmh_, list.windows[i]), &owner,
                                    nullptr) &&
          owner == static_cast<uint32_t>(pid)) {
        found.push_back(list.windows[i]);
      }
    }
    xcb_ewmh_get_windows_reply_wipe(&list);
    return found;
  }
  struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // Where the window is on the screen.
  std::optional<Area> AreaOf(xcb_window_t window) {
    auto geometry =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    auto origin = Own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    return Area{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
  }
  // A viewable window of `pid` that covers the whole screen; 0 when none.
  xcb_window_t ScreenWindowOf(pid_t pid) {
    for (xcb_window_t window : WindowsOf(pid)) {
      const std::optional<Area> area = AreaOf(window);
      if (area && Viewable(window) && area->x == 0 && area->y == 0 &&
          area->width == ScreenWidth() && area->height == ScreenHeight()) {
        return window;
      }
    }
    return 0;
  }
  bool CoversTheScreen(pid_t pid) { return ScreenWindowOf(pid) != 0; }
  // The managed window titled `title`; 0 when none.
  xcb_window_t WindowNamed(const std::string& title) {
    xcb_window_t found = 0;
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_reply(&ewmh_, xcb_ewmh_get_client_list(&ewmh_, 0), &list,
                                        nullptr)) {
      return 0;
    }
    for (uint32_t i = 0; i < list.windows_len && !found; ++i) {
      xcb_ewmh_get_utf8_strings_reply_t name;
      if (xcb_ewmh_get_wm_name_reply(&ewmh_, xcb_ewmh_get_wm_name(&ewmh_, list.windows[i]), &name,
                                     nullptr)) {
        if (std::string(name.strings, name.strings_len) == title) found = list.windows[i];
        xcb_ewmh_get_utf8_strings_reply_wipe(&name);
      }
    }
    xcb_ewmh_get_windows_reply_wipe(&list);
    return found;
  }
  // Whether the window manager stacks `upper` above `lower`.
  bool StackedAbove(xcb_window_t upper, xcb_window_t lower) {
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_stacking_reply(
            &ewmh_, xcb_ewmh_get_client_list_stacking(&ewmh_, 0), &list, nullptr)) {
      return false;
    }
    int upperAt = -1;
    int lowerAt = -1;
    for (uint32_t i = 0; i < list.windows_len; ++i) {  // bottom to top
      if (list.windows[i] == upper) upperAt = int(i);
      if (list.windows[i] == lower) lowerAt = int(i);
    }
    xcb_ewmh_get_windows_reply_wipe(&list);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
  }
  // Asks the window manager to minimise the window, as its minimise button does.
  void Iconify(xcb_window_t window) {
    xcb_intern_atom_reply_t* changeState = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, 15, "WM_CHANGE_STATE"), nullptr);
    if (!changeState) return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = changeState->atom;
    message.data.data32[0] = 3;  // IconicState
    std::free(changeState);
    xcb_send_event(connection_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
  }
  // Asks the window manager to close the window, as its close button does.
  void Close(xcb_window_t window) {
    xcb_ewmh_request_close_window(&ewmh_, 0, window, XCB_CURRENT_TIME,
                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    xcb_flush(connection_);
  }

  // A left click at a point of the screen, as the mouse gives it.
  void Click(int x, int y) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        int16_t(x), int16_t(y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }
  // Alt+F4, as the keyboard gives it.
  void AltF4() {
    const xcb_keycode_t alt = 64;  // Alt_L on the test server's keymap
    const xcb_keycode_t f4 = 70;
    for (auto [type, key] : {std::pair{XCB_KEY_PRESS, alt}, std::pair{XCB_KEY_PRESS, f4},
                             std::pair{XCB_KEY_RELEASE, f4}, std::pair{XCB_KEY_RELEASE, alt}}) {
      xcb_test_fake_input(connection_, uint8_t(type), key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(connection_);
  }

 private:
  template <typename T>
  static std::unique_ptr<T, decltype(&std::free)> Own(T* reply) {
    return {reply, &std::free};
  }

  xcb_connection_t* connection_;
  xcb_ewmh_connection_t ewmh_;
  xcb_screen_t* screen_;
};

}  // namespace jv::test
