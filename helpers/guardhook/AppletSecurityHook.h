// The nesting of the applet security hook and what it does with the window reports.
//
// The first set-up adds a listener to the process's window control; nested set-ups only change
// the mode (the second level saves the first level's mode, the return to the first level puts
// it back, deeper levels overwrite the current mode); the last unhook removes the listener.
//
// Alt+F4 is not swallowed here: on X11 the window manager, not the panel, holds that chord,
// and the panels and desktop that the desk hides cannot take the focus, so the shell's
// shut-down dialog cannot be reached through them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "WindowControl.h"
#include "guardhook.h"

namespace jv {

class AppletSecurityHook {
 public:
  using ControlSource = std::function<std::shared_ptr<WindowControl>()>;

  // The window control comes from `source` at each first set-up.
  explicit AppletSecurityHook(ControlSource source = &WindowControl::shared);
  ~AppletSecurityHook();
  AppletSecurityHook(const AppletSecurityHook&) = delete;
  AppletSecurityHook& operator=(const AppletSecurityHook&) = delete;

  void set(int mode, AppletNotifyWindow notify);
  void unhook();

  int level() const;
  int mode() const;

 private:
  void onWindowEvent(WindowControl& control, const WindowEvent& event);

  ControlSource source_;
  mutable std::mutex mutex_;  // guards what follows; never held while calling the control
  int level_ = 0;
  int mode_ = 0;
  int savedMode_ = 0;
  AppletNotifyWindow notify_{};
  std::shared_ptr<WindowControl> control_;
  WindowControl::ListenerId listener_ = 0;
};

}  // namespace jv
