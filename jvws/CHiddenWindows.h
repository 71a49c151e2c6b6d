// The windows that secure mode hides: other programs' windows, the file manager's windows and
// the taskbar. The window control remembers each hidden window once, in the order it was
// hidden, and shows them again in that order.
#pragma once

#include "WindowControl.h"

namespace jv {

class CHiddenWindows {
 public:
  explicit CHiddenWindows(WindowControl& windows) : windows_(windows) {}

  // Each only while "Sécurité" is 1. HideAll hides the other programs' visible windows, then
  // the file manager's windows, then the taskbar.
  void HideAll();
  void HideExplorerWindows();
  void HideTaskbar();
  // Shows every hidden window again, skipping those that are gone.
  void ShowAll();

  // Whether a visible taskbar is on the screen.
  bool IsTaskbarVisible();

 private:
  enum class Kind { OtherProcess, Explorer, Taskbar };
  void Hide(Kind kind);

  WindowControl& windows_;
};

}  // namespace jv
