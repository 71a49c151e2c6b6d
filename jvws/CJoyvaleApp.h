// The desk program's application object. It starts the desk in the order the rest of the
// system relies on (one copy only, secure mode, the wait for the logon, hiding the rest of the
// screen, the browser as web-page handler, the registry fixer, the DDE names, older settings
// brought forward, the desk palette, the display scale, the main window), keeps what every
// window of the desk shares, and undoes its changes to the system when the desk ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CHiddenWindows.h"
#include "CJVShortcutList.h"
#include "CKidList.h"
#include "DeskPlatform.h"
#include "LOGFONTA.h"
#include "Palette.h"
#include "PictureFormats.h"
#include "ResourceLibrary.h"

class CSite;

namespace jv {

class CJoyvaleApp {
 public:
  // The settings version this desk writes at shutdown.
  static constexpr int kSettingsVersion = 261;

  explicit CJoyvaleApp(DeskPlatform& platform);
  ~CJoyvaleApp();
  CJoyvaleApp(const CJoyvaleApp&) = delete;
  CJoyvaleApp& operator=(const CJoyvaleApp&) = delete;

  // The whole life of the desk: start-up, `messageLoop`, shutdown; the exit code.
  // A second copy is refused with a message and leaves at once with 0, changing nothing.
  // When start-up fails, or an exception leaves the message loop, the exception is reported,
  // shutdown runs and the result is Application::kExitAfterException; otherwise the message
  // loop's result.
  int Run(const std::function<int()>& messageLoop);

  // Secure mode nests by a count; only the first switch-on and the last switch-off act.
  // Switching on with `windows` hides the other windows (while "Sécurité" is 1); switching off
  // with `windows` and `restore` shows every hidden window again, whatever "Sécurité" reads
  // by then. The count moves in every case, also below 0.
  void SetSecureMode(bool enable, bool restore, bool windows);
  int GetSecureModeCount() const { return secureModeCount_; }
  CHiddenWindows& HiddenWindows() { return hiddenWindows_; }

  // Makes the children's browser the shell's web-page handler, or gives the handler back:
  // 0 done, 1 helper library missing, 2 entry point missing.
  int RegisterBrowserShell(bool enable);
  // Switches drive autorun off or back on, on the Windows 9x family only (else 0 at once);
  // results as RegisterBrowserShell.
  int SetAutoRunSuppressed(bool suppress);

  // The whole-number zoom of the 640 × 480 design: the screen's height / 480 or width / 640,
  // whichever is smaller, while "ScaleDisplay" is not 0; never less than 1.
  void ComputeDisplayScale();
  void SetDisplayScale(int scale);
  int GetDisplayScale() const { return displayScale_; }
  const int& DisplayScale() const { return displayScale_; }

  // The desk font: Arial of 12 pixels, swiss family; screens and accessories scale its
  // height.
  const LOGFONTA& GetDeskFont() const { return deskFont_; }

  // The desk palette; null when it could not be made.
  Palette* GetDeskPalette() { return deskPalette_.get(); }
  // Sets one of the entries 10 to 245 of the desk palette; false for another index or
  // without a palette.
  bool SetPaletteEntry(int index, const PaletteEntry& color);
  // Puts entry 10 back as start-up made it.
  void RestorePaletteEntry();

  // The desk items, made on first use and brought in step with the site database; a reload
  // makes them again from the base list folder. ShowAllDeskItems shows every one of them.
  CJVShortcutList* GetDeskItemList();
  void ReloadDeskItemList();
  void ShowAllDeskItems();

  // The family, made on first use (after the desk items); DropKidList lets the adults'
  // section make it again.
  CKidList* GetKidList();
  void DropKidList();
  // The child whose desk is open or who is being edited; null when none.
  CKid* GetSelectedKid() const { return selectedKid_; }
  void SetSelectedKid(CKid* kid) { selectedKid_ = kid; }
  // For CKidList::DeleteCurrentKid, which empties it.
  CKid*& SelectedKid() { return selectedKid_; }

  // Whether the adults' section is open: only then do other programs' DDE commands change
  // the desk.
  bool IsAdultSectionOpen() const { return adultSectionOpen_; }
  void SetAdultSectionOpen(bool open) { adultSectionOpen_ = open; }
  // The adults' sites page adds addresses handed over by DDE through this hook.
  void SetSiteHandOff(std::function<void(const std::vector<std::string>&)> addSites) {
    siteHandOff_ = std::move(addSites);
  }
  void HandOffSites(const std::vector<std::string>& addresses);
  // The site the adults' sites page last added, edited or is deleting; null when none. A
  // reload of the desk items clears it.
  CSite* GetCurrentSite() const { return currentSite_; }
  void SetCurrentSite(CSite* site) { currentSite_ = site; }
  // The site item of the approved-sites page that the adults' section visits, made on first
  // use.
  CSite* GetApprovedSitesItem();

  // Ends the web connection of "ConnectMode" in "Browser": 1 hangs the dial-up up, 2 signs
  // the online service off; the mode read (above 2 counts as 0).
  uint32_t EndWebConnection();

  DeskPlatform& Platform() { return platform_; }

  // "Version" as start-up read it (0 when absent).
  uint16_t GetSettingsVersion() const { return settingsVersion_; }
  // "Relax Launching", read at start-up.
  bool IsRelaxedLaunching() const { return relaxedLaunching_; }

  // The accessory libraries: "NumAccessories" of "Accessories" (0 when missing), and library
  // n, named by "Accessory<n + 1>" there and loaded from the install path; null when it does
  // not load. A library stays loaded until the application object goes: accessory code may
  // still run when the desk drops its objects (the desk changer asks for a new desk).
  int GetAccessoryCount() const;
  const ResourceLibrary* LoadAccessoryLibrary(int index);

 private:
  enum class StartUp { Started, Refused, Failed };

  StartUp InitInstance();
  void StartUpSteps(const std::string& product);
  int ExitInstance(int exitCode);

  void WaitForLogon();
  bool IsLogonOver();
  void ReadStartupSettings();
  void MakeDeskPalette();
  int CallHelper(const std::string& library, const std::string& entry);

  // First, so the accessory libraries go after everything that may hold their objects.
  std::map<std::string, std::unique_ptr<ResourceLibrary>> accessoryLibraries_;
  DeskPlatform& platform_;
  CHiddenWindows hiddenWindows_;
  int secureModeCount_ = 0;
  uint16_t settingsVersion_ = 0;
  bool relaxedLaunching_ = false;
  int displayScale_ = 1;
  LOGFONTA deskFont_ = MakeLogFont("Arial", -12, FF_SWISS);
  std::unique_ptr<Palette> deskPalette_;
  PaletteEntry savedEntry10_;
  std::unique_ptr<CJVShortcutList> deskItems_;
  std::unique_ptr<CKidList> kidList_;
  CKid* selectedKid_ = nullptr;
  bool adultSectionOpen_ = false;
  std::function<void(const std::vector<std::string>&)> siteHandOff_;
  CSite* currentSite_ = nullptr;
  std::unique_ptr<CSite> approvedSitesItem_;
};

}  // namespace jv
