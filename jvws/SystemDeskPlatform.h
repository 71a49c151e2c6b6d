// The desk platform of the running program: the product's window endpoint, Qt message boxes
// and windows, the window control of the display, helper libraries of the install folder,
// the start-list entries, the DDE server and the palette picture of the program's resources.
#pragma once

#include <functional>
#include <memory>

#include "DeskDdeServer.h"
#include "DeskPlatform.h"
#include "ScreenCover.h"
#include "WindowEndpoint.h"

namespace jv {

class SystemDeskPlatform final : public DeskPlatform {
 public:
  SystemDeskPlatform();
  ~SystemDeskPlatform() override;

  // What the DDE server reads and changes of the desk; set before the desk starts.
  void SetDdeHost(DeskDdeHost host) { ddeHost_ = std::move(host); }
  // Makes the desk's main window; without one a plain cover with the product name stands in.
  void SetMainWindowMaker(std::function<std::unique_ptr<QWidget>()> maker) {
    mainWindowMaker_ = std::move(maker);
  }

  bool ClaimProductWindow(const std::string& title) override;
  void ShowWarning(const std::string& text) override;
  WindowControl& Windows() override { return *windows_; }
  void Pause(std::chrono::milliseconds time) override;
  void CreateBackgroundWindow(const std::string& title) override;
  void DestroyBackgroundWindow() override { background_.reset(); }
  void CreateMainWindow(const std::string& title) override;
  void DestroyMainWindow() override { mainWindow_.reset(); }
  std::unique_ptr<HelperLibrary> LoadHelperLibrary(const std::string& name) override;
  void SetRegistryFixerEntry(bool set) override;
  void SetRunServicesEntry(bool set) override;
  void ClearSiteDatabaseUser() override;
  void StartDdeServer(const std::vector<std::string>& services) override;
  void HangUpDialUp() override;
  std::unique_ptr<Palette> MakeDeskPalette() override;
  ScreenSize PrimaryScreenSize() override;
  std::string ProgramPath() override;

 private:
  std::shared_ptr<WindowControl> windows_;  // the process's one, shared with the helper libraries
  std::unique_ptr<WindowEndpoint> productWindow_;
  std::unique_ptr<ScreenCover> background_;
  std::function<std::unique_ptr<QWidget>()> mainWindowMaker_;
  std::unique_ptr<QWidget> mainWindow_;
  DeskDdeHost ddeHost_;
  std::unique_ptr<DeskDdeServer> dde_;
};

}  // namespace jv
