// The window control where there is no X11 display to control: it says so once and does
// nothing.
#pragma once

#include <string>

#include "WindowControl.h"

namespace jv {

class NullWindowControl final : public WindowControl {
 public:
  // `reason` tells why there is no X11 control; it goes to stderr once per process.
  explicit NullWindowControl(const std::string& reason);

  bool available() const override { return false; }
  bool windowManagerRunning() override { return false; }
  std::vector<ClientWindow> clientWindows() override { return {}; }
  WindowIcon icon(WindowId, int) override { return {}; }
  bool hide(WindowId) override { return false; }
  void showHidden() override {}
  std::vector<WindowId> hiddenWindows() const override { return {}; }
  bool show(WindowId) override { return false; }
  bool activate(WindowId) override { return false; }
  bool minimise(WindowId) override { return false; }
  bool close(WindowId) override { return false; }
  bool grabKeys(const std::vector<KeyChord>&) override { return false; }
  void releaseKeys() override {}
};

}  // namespace jv
