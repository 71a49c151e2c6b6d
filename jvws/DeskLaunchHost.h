// What program items ask of the desk program when they start: the selected child's values for
// a watched start, the failures told to the main window, and the disc's message.
#pragma once

#include "ProgramLaunchHost.h"

class CMainWind;

class DeskLaunchHost final : public ProgramLaunchHost {
 public:
  explicit DeskLaunchHost(CMainWind& main) : main_(main) {}

  bool IsRelaxedLaunching() const override;
  std::optional<Child> SelectedChild() const override;
  void PostLaunchFailed(CApp* item) override;
  void ShowInsertDisc(bool adult) override;
  void ShowChildMessage(unsigned messageId) override;
  bool HasDdeServer() const override { return true; }
  // The browser opens its own start page.
  std::string StartPageAddress() const override { return {}; }

 private:
  CMainWind& main_;
};
