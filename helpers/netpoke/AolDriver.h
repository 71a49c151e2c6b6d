// The AOL client driver's state and operations, one per process behind the exports.
//
// The mode is 2 (through the launcher library) when the library is loaded into a process;
// after the launcher is freed, or failed to load, it is decided again from win.ini: value
// "Mode" of section "SYS:Quorly\netpoke" absent means the launcher (and "0" is written there),
// present means driving the client's windows.
//
// Driving the client's windows is built only as far as X11 allows: the frame (WM_CLASS "AOL
// Frame25") is found to tell that the client runs, minimised and asked to close. X11 windows
// carry no menu bar, list or edit field that another program can read or set, so in that mode
// the online test answers no, the launch by screen-name index answers no at once, and the
// interactive pick of a screen name answers -1 at once, starting nothing.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ModuleLoader.h"
#include "WindowControl.h"

namespace jv {

class AolDriver {
 public:
  using Pause = std::function<void(std::chrono::milliseconds)>;
  static constexpr int kLauncherMode = 2;
  static constexpr int kUndecided = -1;
  static constexpr size_t kNameSize = 25;

  // `pause` waits between the looks at the client (a sleep, unless a test says otherwise).
  explicit AolDriver(Pause pause);

  bool init();
  bool free();
  bool isRunning();
  bool isOnline();
  // The client's folder when it is installed (in the launcher's mode: when the launcher says
  // so); the folder found, if any, in `folder`.
  bool isInstalled(std::string& folder);
  bool launch(const std::string& screenName, const std::string& password);
  bool launchIndex(int index, const std::string& password);
  bool signOff();
  int numScreenNames();
  // Index clamped to 0..4.
  std::string screenName(int index);
  std::string lastUsedScreenName();
  int interactiveScreenNameIndex();

  int mode() const { return mode_; }

 private:
  void decideMode();
  // The launcher operation `name`, or null when the launcher is not loaded or lacks it.
  template <typename F>
  F operation(const char* name) const;
  // Whether the launcher operation answered yes (0); no when it cannot be called.
  bool launcherSays(const char* operation) const;
  std::optional<std::string> clientFolder();
  std::optional<ClientWindow> frame();
  void fillScreenNames();

  Pause pause_;
  int mode_ = kLauncherMode;
  Module launcher_;
  std::shared_ptr<WindowControl> windows_;  // made on first use
  // Five screen names and the last used one, filled once.
  std::array<std::array<char, kNameSize>, 6> names_{};
  bool namesFilled_ = false;
};

}  // namespace jv
