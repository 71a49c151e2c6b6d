#include "CJoyvaleApp.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <vector>

#include "Application.h"
#include "CDDB.h"
#include "CJVShortcut.h"
#include "CKid.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "CSystemInfo.h"
#include "DeskItemLookup.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "ProductSettings.h"
#include "Settings.h"
#include "SettingsMigration.h"

namespace jv {
namespace {

using namespace std::chrono_literals;

// The wait for the logon looks once a second, at most this many times more: a desktop without
// a taskbar or a window manager must not keep the desk from starting.
constexpr int kLogonWaitPauses = 10;

constexpr int kFirstFreePaletteEntry = 10;
constexpr int kLastFreePaletteEntry = 245;

std::string FormatWithName(std::string text, const std::string& name) {
  for (size_t at = text.find("%1"); at != std::string::npos;
       at = text.find("%1", at + name.size())) {
    text.replace(at, 2, name);
  }
  return text;
}

}  // namespace

CJoyvaleApp::CJoyvaleApp(DeskPlatform& platform)
    : platform_(platform), hiddenWindows_(platform.Windows()) {}

CJoyvaleApp::~CJoyvaleApp() {
  if (deskItems_ && GetDeskItemLookup() == deskItems_.get()) SetDeskItemLookup(nullptr);
  if (deskPalette_ && CDDB::GetThePalette() == deskPalette_.get()) CDDB::SetStaticPalette(nullptr);
}

int CJoyvaleApp::Run(const std::function<int()>& messageLoop) {
  switch (InitInstance()) {
    case StartUp::Refused:
      return 0;
    case StartUp::Failed:
      return ExitInstance(Application::kExitAfterException);
    case StartUp::Started:
      break;
  }
  int exitCode = 0;
  try {
    exitCode = messageLoop();
  } catch (...) {
    Application::reportException(std::current_exception());
    exitCode = Application::kExitAfterException;
  }
  return ExitInstance(exitCode);
}

CJoyvaleApp::StartUp CJoyvaleApp::InitInstance() {
  const std::string product = DeskString(IDS_PRODUCT_NAME);
  if (!platform_.ClaimProductWindow(product)) {
    platform_.ShowWarning(FormatWithName(DeskString(IDS_ONE_COPY_ONLY), product));
    return StartUp::Refused;
  }
  try {
    StartUpSteps(product);
    return StartUp::Started;
  } catch (...) {
    SetSecureMode(false, true, true);
    Application::reportException(std::current_exception());
    return StartUp::Failed;
  }
}

void CJoyvaleApp::StartUpSteps(const std::string& product) {
  SetSecureMode(true, true, false);
  if (ReadGeneralInt(IDS_WAIT_FOR_LOGON_PASSWORD, 1) != 0) WaitForLogon();
  hiddenWindows_.HideAll();
  platform_.CreateBackgroundWindow(product);
  RegisterBrowserShell(true);
  SetAutoRunSuppressed(true);
  platform_.SetRegistryFixerEntry(true);
  // Qt's widgets are three-dimensional already: there are no dialog controls to switch on.
  platform_.ClearSiteDatabaseUser();
  platform_.StartDdeServer({DeskString(IDS_DDE_SERVICE_JVIS), DeskString(IDS_DDE_SERVICE_JOYVALE)});
  ReadStartupSettings();
  MakeDeskPalette();
  ComputeDisplayScale();
  platform_.CreateMainWindow(product);
  // Windows opened while the desk started are hidden too.
  hiddenWindows_.HideAll();
}

int CJoyvaleApp::ExitInstance(int exitCode) {
  platform_.DestroyMainWindow();
  if (ReadGeneralInt(IDS_INTERNET_AUTO_DISCONNECT, 0) != 0) EndWebConnection();
  if (settingsVersion_ != kSettingsVersion) WriteGeneralInt(IDS_VERSION, kSettingsVersion);
  RegisterBrowserShell(false);
  SetAutoRunSuppressed(false);
  platform_.SetRegistryFixerEntry(false);
  SetSecureMode(false, true, true);
  return exitCode;
}

void CJoyvaleApp::SetSecureMode(bool enable, bool restore, bool windows) {
  const bool firstOn = enable && secureModeCount_ == 0;
  const bool lastOff = !enable && secureModeCount_ == 1;
  // The lock-down driver belongs to the Windows 9x family only; there is none to open here.
  if ((firstOn || lastOff) && windows && (enable || restore)) {
    if (enable) {
      hiddenWindows_.HideAll();
    } else {
      hiddenWindows_.ShowAll();
    }
  }
  secureModeCount_ += enable ? 1 : -1;
}

// The logon is over once the taskbar shows or, on Linux, once a window manager runs: a desktop
// session has no logon still going on by then, though it may have no taskbar at all.
bool CJoyvaleApp::IsLogonOver() {
  return hiddenWindows_.IsTaskbarVisible() || platform_.Windows().windowManagerRunning();
}

void CJoyvaleApp::WaitForLogon() {
  // Without a window system to look at there is nothing to wait for.
  if (!platform_.Windows().available()) return;
  for (int pause = 0; pause < kLogonWaitPauses && !IsLogonOver(); ++pause) platform_.Pause(1s);
}

int CJoyvaleApp::RegisterBrowserShell(bool enable) {
  return CallHelper("jbrshelp.dll",
                    enable ? "JoyBrowserShellRegister" : "JoyBrowserShellUnregister");
}

int CJoyvaleApp::SetAutoRunSuppressed(bool suppress) {
  if (!CSystemInfo::IsWindows9xFamily()) return 0;
  return CallHelper("jbrshelp.dll", suppress ? "JVSupressAutoRun" : "JVResetAutoRun");
}

int CJoyvaleApp::CallHelper(const std::string& library, const std::string& entry) {
  std::unique_ptr<HelperLibrary> helper = platform_.LoadHelperLibrary(library);
  if (!helper) return 1;
  return helper->Call(entry) ? 0 : 2;
}

void CJoyvaleApp::ReadStartupSettings() {
  settingsVersion_ = static_cast<uint16_t>(ReadGeneralInt(IDS_VERSION, 0));
  const std::string program = platform_.ProgramPath();
  MigrateOldSettingsFile(std::filesystem::path(program).parent_path().string());
  relaxedLaunching_ = ReadGeneralInt(IDS_RELAX_LAUNCHING, 0) != 0;

  const std::string general = DeskString(IDS_GENERAL_SECTION);
  const std::string secondProcess = DeskString(IDS_AUTO_SECURE_SECOND_PROCESS);
  std::string programs;
  ReadSettingString(general, secondProcess, &programs, "Default");
  if (programs == "Default") {
    WriteSettingString(general, secondProcess, DeskString(IDS_AUTO_SECURE_SECOND_PROCESS_DEFAULT));
  }
  if (MigrateRunLine(program)) platform_.SetRunServicesEntry(true);
}

// Selecting and realising the palette has nothing to do on a true-colour display: making it
// and handing it to the graphics library is all.
void CJoyvaleApp::MakeDeskPalette() {
  deskPalette_ = platform_.MakeDeskPalette();
  CDDB::SetStaticPalette(deskPalette_.get());
  if (deskPalette_) savedEntry10_ = deskPalette_->Entries()[kFirstFreePaletteEntry];
}

void CJoyvaleApp::ComputeDisplayScale() {
  const ScreenSize screen = platform_.PrimaryScreenSize();
  SetDisplayScale(std::min(screen.height / 480, screen.width / 640));
}

// A screen smaller than the design still shows it at scale 1.
void CJoyvaleApp::SetDisplayScale(int scale) {
  displayScale_ = ScaleDisplaySetting() ? std::max(scale, 1) : 1;
}

// Reading many items shows the progress window, whose event loop may run a screen that asks
// for the lists again: the list made first is kept, never replaced under that screen.
CJVShortcutList* CJoyvaleApp::GetDeskItemList() {
  if (deskItems_) return deskItems_.get();
  auto items = std::make_unique<CJVShortcutList>(true);
  if (deskItems_) return deskItems_.get();
  deskItems_ = std::move(items);
  SetDeskItemLookup(deskItems_.get());
  SyncSiteDatabase(kidList_.get(), deskItems_.get());
  return deskItems_.get();
}

void CJoyvaleApp::ReloadDeskItemList() {
  currentSite_ = nullptr;
  SetDeskItemLookup(nullptr);
  deskItems_.reset();
  GetDeskItemList();
}

void CJoyvaleApp::ShowAllDeskItems() {
  if (!deskItems_) return;
  for (int i = 0; i < deskItems_->GetCount(); ++i) deskItems_->GetAt(i)->SetShown(true);
}

CKidList* CJoyvaleApp::GetKidList() {
  if (kidList_) return kidList_.get();
  GetDeskItemList();
  if (kidList_) return kidList_.get();  // made while the items were read
  kidList_ = std::make_unique<CKidList>();
  TheSiteDatabase().SetKidList(kidList_.get());
  SyncSiteDatabase(kidList_.get(), GetDeskItemLookup());
  return kidList_.get();
}

void CJoyvaleApp::DropKidList() {
  selectedKid_ = nullptr;
  TheSiteDatabase().SetKidList(nullptr);
  kidList_.reset();
}

void CJoyvaleApp::HandOffSites(const std::vector<std::string>& addresses) {
  if (siteHandOff_) siteHandOff_(addresses);
}

CSite* CJoyvaleApp::GetApprovedSitesItem() {
  // A new site's address is the start page, the page of approved sites.
  if (!approvedSitesItem_) approvedSitesItem_ = std::make_unique<CSite>();
  return approvedSitesItem_.get();
}

bool CJoyvaleApp::SetPaletteEntry(int index, const PaletteEntry& color) {
  if (!deskPalette_ || index < kFirstFreePaletteEntry || index > kLastFreePaletteEntry)
    return false;
  const PaletteEntry entry = {color.red, color.green, color.blue, kPaletteEntryFree};
  return deskPalette_->SetEntries(index, {&entry, 1});
}

void CJoyvaleApp::RestorePaletteEntry() {
  SetPaletteEntry(kFirstFreePaletteEntry, savedEntry10_);
}

uint32_t CJoyvaleApp::EndWebConnection() {
  uint32_t mode = 0;
  ReadSettingDword("Browser", "ConnectMode", &mode, 0);
  if (mode > 2) mode = 0;
  if (mode == 1) {
    platform_.HangUpDialUp();
  } else if (mode == 2) {
    // The online-service client is signed off through its driver library.
    std::unique_ptr<HelperLibrary> driver = platform_.LoadHelperLibrary("netpoke.dll");
    if (driver && driver->Call("QRLY_AOLInit").value_or(0) != 0) {
      driver->Call("QRLY_AOLSignOff");
      driver->Call("QRLY_AOLFree");
    }
  }
  return mode;
}

}  // namespace jv
