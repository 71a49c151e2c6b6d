// The desk's start-up and shutdown against a fake platform: every step in its order, shutdown
// undoing what start-up did (also after a start-up that failed midway), a refused second copy,
// the wait for the logon, the display scale and the settings start-up reads and writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "CDDB.h"
#include "CJoyvaleApp.h"
#include "ClassLibraryError.h"
#include "DeskFixture.h"
#include "PrivateProfile.h"

namespace jv {
namespace {

using test::FakeDeskPlatform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The four texts stand for kinds of exception, as the failure cases below pair them:
// std::bad_alloc gives the memory text, a ClassLibraryError of kind Resource or File gives its
// own, and other standard exceptions give the unknown one.
const char* const kMemoryText = "Not enough memory to complete the operation.";
const char* const kResourceText = "Unable to create a resource in order to complete the operation.";
const char* const kFileText = "Unable to complete the operation due to a File I/O error.";
const char* const kUnknownText = "The operation was not completed due to an unknown error.";

// A desk with other programs' windows on the screen: a visible one, a minimised file manager,
// a visible taskbar and a minimised window of no interest; win.ini starts the desk.
class DeskStartupTest : public test::DeskFixture {
 protected:
  // The expected logs depend on this scene: the two visible windows are hidden first, in the order
  // they open here, then the minimised file manager. "Réduite" must never show up in the log, so
  // adding or reordering windows means changing kStartUp and the "show" lists too.
  DeskStartupTest() {
    platform_.windows.Open("Éditeur");
    platform_.windows.Open("Fichiers", false, "Thunar");
    platform_.windows.Open("Barre", true, "", true);
    platform_.windows.Open("Réduite", false);
    // A window that opens while the desk starts.
    platform_.onMainWindow = [this] { platform_.windows.Open("Arrivée"); };
    // The run line names a second program beside the desk, so the refused-copy test can compare
    // the whole line and notice a change to either entry.
    test::WriteFile(WinIni(), "[windows]\nrun=" + platform_.programPath + " /opt/autre\n");
  }

  std::string WinIni() const { return (root_.root() / "Windows" / "win.ini").string(); }

  // Runs the desk; `inLoop` runs as its message loop.
  int RunDesk(CJoyvaleApp& desk, const std::function<void()>& inLoop = {}) {
    // The "loop" mark goes into the platform's own log, so one sequence shows which steps came
    // before the message loop and which after it.
    return desk.Run([&] {
      platform_.log.push_back("loop");
      if (inLoop) inLoop();
      return 0;
    });
  }

  // The two windows that began minimised are left out of the visibility check, since the scene
  // opened them invisible. They still count in the last condition: no window may remain on the
  // hidden list.
  bool AllWindowsVisibleAgain() {
    for (const ClientWindow& window : platform_.windows.clientWindows()) {
      if (window.title != "Fichiers" && window.title != "Réduite" && !window.visible) return false;
    }
    return platform_.windows.hiddenWindows().empty();
  }

  // Start-up, the message loop and shutdown of the scene above, step by step.
  const std::vector<std::string> kStartUp = {
      "claim Joyvale",
      "hide Éditeur",
      "hide Barre",
      "hide Fichiers",
      FakeDeskPlatform::kBackground,
      FakeDeskPlatform::kRegisterShell,
      FakeDeskPlatform::kRegistryFixerOn,
      FakeDeskPlatform::kSiteUser,
      FakeDeskPlatform::kDde,
      FakeDeskPlatform::kRunServicesOn,
      FakeDeskPlatform::kPalette,
      FakeDeskPlatform::kMainWindow,
      "hide Arrivée",
  };
  // Both steps are expected in full after a failed start-up as well, even when the failure came
  // before the matching start-up step.
  const std::vector<std::string> kShutDown = {
      FakeDeskPlatform::kUnregisterShell,
      FakeDeskPlatform::kRegistryFixerOff,
  };
};

// The settings are checked at two moments: in the loop the version read is still 0, because none
// was stored, while after the run the file holds 261. Reading therefore comes before writing.
TEST_F(DeskStartupTest, StartsAndEndsStepByStep) {
  CJoyvaleApp desk(platform_);
  const int exitCode = RunDesk(desk, [&] {
    EXPECT_EQ(desk.GetSecureModeCount(), 1);
    EXPECT_TRUE(platform_.shellRegistered);
    EXPECT_TRUE(platform_.registryFixerSet);
    EXPECT_EQ(desk.GetDisplayScale(), 2);
    // A failed ASSERT inside this lambda leaves only the lambda; the run goes on to shutdown and
    // the log checks below still take place.
    ASSERT_NE(desk.GetDeskPalette(), nullptr);
    EXPECT_EQ(CDDB::GetThePalette(), desk.GetDeskPalette());
    EXPECT_EQ(desk.GetSettingsVersion(), 0);
    EXPECT_FALSE(desk.IsRelaxedLaunching());
  });

  std::vector<std::string> expected = kStartUp;
  expected.push_back("loop");
  expected.insert(expected.end(), kShutDown.begin(), kShutDown.end());
  // Windows come back in the order they were hidden, after the shutdown steps. "Arrivée", which
  // opened during start-up, is therefore last.
  for (const char* title : {"Éditeur", "Barre", "Fichiers", "Arrivée"}) {
    expected.push_back(std::string("show ") + title);
  }
  EXPECT_THAT(platform_.log, ElementsAreArray(expected));
  EXPECT_EQ(exitCode, 0);
  EXPECT_THAT(reports_, IsEmpty());
  EXPECT_EQ(desk.GetSecureModeCount(), 0);
  EXPECT_TRUE(AllWindowsVisibleAgain());
  EXPECT_FALSE(platform_.shellRegistered);
  EXPECT_FALSE(platform_.registryFixerSet);
  EXPECT_TRUE(platform_.runServicesSet) << "the desk moved from win.ini to RunServices";
  EXPECT_EQ(General(IDS_VERSION), "261");
  // With no list stored beforehand, start-up writes this default; a list that is already there is
  // kept, as a later test checks.
  EXPECT_EQ(General(IDS_AUTO_SECURE_SECOND_PROCESS), "xdg-open,gio,flatpak");
}

TEST_F(DeskStartupTest, SecondCopyIsRefusedAndChangesNothing) {
  // The fake answers the claim with a refusal, as if another copy were running. The run then ends
  // with code 0 after the warning, without reaching the "loop" mark.
  platform_.claimAnswer = false;
  CJoyvaleApp desk(platform_);
  EXPECT_EQ(RunDesk(desk), 0);
  EXPECT_THAT(platform_.log,
              ElementsAre("claim Joyvale",
                          "warning Vous ne pouvez utiliser qu'une seule copie de Joyvale en même "
                          "temps sur votre ordinateur."));
  EXPECT_EQ(desk.GetSecureModeCount(), 0);
  EXPECT_EQ(General(IDS_VERSION), std::nullopt);
  EXPECT_EQ(General(IDS_AUTO_SECURE_SECOND_PROCESS), std::nullopt);
  EXPECT_EQ(profileString(WinIni(), "windows", "run", ""), platform_.programPath + " /opt/autre");
}

// A step that throws: the steps after it never run, the exception is reported with the text
// of its kind, and shutdown gives back everything start-up changed.
struct Failure {
  const char* name;
  // Must be the exact text the platform logs for the step, because it both selects the step that
  // throws and is looked up in kStartUp.
  const char* step;
  std::function<void()> raise;
  const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure output;
// without it the struct would be printed as raw bytes.
void PrintTo(const Failure& failure, std::ostream* out) {
  *out << failure.name;
}

class DeskStartupFailureTest : public DeskStartupTest,
                               public ::testing::WithParamInterface<Failure> {};

TEST_P(DeskStartupFailureTest, ShutdownUndoesWhatStartUpDid) {
  // The platform logs the step and then throws, so the failing step itself is part of the expected
  // log.
  platform_.failingStep = GetParam().step;
  platform_.failure = GetParam().raise;
  CJoyvaleApp desk(platform_);
  EXPECT_EQ(RunDesk(desk), Application::kExitAfterException);

  // The assertion must come before `failed + 1` is used: a step missing from kStartUp would
  // otherwise build a range past the end. For kDde, the ninth entry, the expected log is those
  // nine entries, three "show" lines and the two shutdown steps, 14 in all.
  auto failed = std::find(kStartUp.begin(), kStartUp.end(), GetParam().step);
  ASSERT_NE(failed, kStartUp.end());
  std::vector<std::string> expected(kStartUp.begin(), failed + 1);
  // "Arrivée" is absent because its hiding follows the main window step, the last one that can
  // fail here. The windows come back before the shutdown steps, the reverse of a normal end, since
  // the failure path already leaves secure mode.
  for (const char* title : {"Éditeur", "Barre", "Fichiers"}) {
    expected.push_back(std::string("show ") + title);
  }
  expected.insert(expected.end(), kShutDown.begin(), kShutDown.end());
  EXPECT_THAT(platform_.log, ElementsAreArray(expected));
  EXPECT_THAT(reports_, ElementsAre(GetParam().text));
  EXPECT_TRUE(AllWindowsVisibleAgain());
  EXPECT_FALSE(platform_.shellRegistered);
  EXPECT_FALSE(platform_.registryFixerSet);
  // The failure path and shutdown each switch secure mode off.
  EXPECT_EQ(desk.GetSecureModeCount(), -1);
  // This holds even when the background step fails, so writing the version does not depend on the
  // steps tested here.
  EXPECT_EQ(General(IDS_VERSION), "261");
}

// The kind of exception decides the text, not its content: a std::system_error carrying io_error
// still gets the unknown text, and only a ClassLibraryError of kind File gets the file text. The
// names must be alphanumeric and unique, as they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    EachStep, DeskStartupFailureTest,
    ::testing::Values(
        Failure{"Background", FakeDeskPlatform::kBackground, [] { throw std::bad_alloc(); },
                kMemoryText},
        Failure{"WebPageHandler", FakeDeskPlatform::kRegisterShell,
                [] { throw ClassLibraryError(ClassLibraryError::Kind::File, "jbrshelp"); },
                kFileText},
        Failure{"RegistryFixer", FakeDeskPlatform::kRegistryFixerOn,
                [] { throw std::runtime_error("store"); }, kUnknownText},
        Failure{"DdeNames", FakeDeskPlatform::kDde,
                [] { throw std::system_error(std::make_error_code(std::errc::io_error)); },
                kUnknownText},
        Failure{"RunServices", FakeDeskPlatform::kRunServicesOn, [] { throw std::bad_alloc(); },
                kMemoryText},
        Failure{"Palette", FakeDeskPlatform::kPalette,
                [] { throw ClassLibraryError(ClassLibraryError::Kind::Resource, "1000"); },
                kResourceText},
        Failure{"MainWindow", FakeDeskPlatform::kMainWindow, [] { throw std::bad_alloc(); },
                kMemoryText}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the count ends at 0, not at -1 as after a failed start-up: start-up had raised it to 1 and
// secure mode is switched off once.
TEST_F(DeskStartupTest, ExceptionLeavingTheMessageLoopIsReportedAndShutdownRuns) {
  CJoyvaleApp desk(platform_);
  const int exitCode =
      desk.Run([]() -> int { throw ClassLibraryError(ClassLibraryError::Kind::File, "kid.ini"); });
  EXPECT_EQ(exitCode, Application::kExitAfterException);
  EXPECT_THAT(reports_, ElementsAre(kFileText));
  EXPECT_THAT(platform_.log, Contains(FakeDeskPlatform::kRegistryFixerOff));
  EXPECT_TRUE(AllWindowsVisibleAgain());
  EXPECT_EQ(desk.GetSecureModeCount(), 0);
}

TEST_F(DeskStartupTest, WithSecurityOffNothingIsHiddenAndTheCountStillMoves) {
  SetGeneral(IDS_SECURITY, "0");
  CJoyvaleApp desk(platform_);
  RunDesk(desk, [&] { EXPECT_EQ(desk.GetSecureModeCount(), 1); });
  for (const std::string& step : platform_.log) {
    // rfind with position 0 can match only at the start, so this is a prefix test: "hide Barre"
    // gives 0, "loop" gives npos.
    EXPECT_NE(step.rfind("hide ", 0), 0u) << step;
    EXPECT_NE(step.rfind("show ", 0), 0u) << step;
  }
  EXPECT_EQ(desk.GetSecureModeCount(), 0);
}

TEST_F(DeskStartupTest, HiddenWindowsComeBackAfterSecurityWasSwitchedOffMeanwhile) {
  CJoyvaleApp desk(platform_);
  // The setting changes while windows are already hidden. Giving them back must follow what was
  // hidden, not the setting's present value, or they would stay lost to the user.
  RunDesk(desk, [] { SetGeneral(IDS_SECURITY, "0"); });
  EXPECT_THAT(platform_.log, Contains("show Éditeur"));
  EXPECT_TRUE(AllWindowsVisibleAgain());
}

// The wait for the logon: one look a second at the taskbar and the window manager, a bounded
// number of times.
struct LogonWait {
  const char* name;
  const char* setting;           // "WaitForLogonPassword"; null: absent (1)
  bool windowSystem;             // the window control sees a display
  int taskbarAfterPauses;        // -1: no taskbar ever
  int windowManagerAfterPauses;  // -1: no window manager ever
  int expectedPauses;
};

void PrintTo(const LogonWait& wait, std::ostream* out) {
  *out << wait.name;
}

class LogonWaitTest : public test::DeskFixture, public ::testing::WithParamInterface<LogonWait> {};

TEST_P(LogonWaitTest, PausesUntilTheTaskbarOrAWindowManagerShows) {
  const LogonWait& wait = GetParam();
  if (wait.setting) SetGeneral(IDS_WAIT_FOR_LOGON_PASSWORD, wait.setting);
  platform_.windows.SetAvailable(wait.windowSystem);
  // Called with the number of pauses so far, so -1 never matches and 0 means present from the
  // start.
  const auto arrive = [&](int pauses) {
    if (pauses == wait.taskbarAfterPauses) platform_.windows.Open("Barre", true, "", true);
    if (pauses == wait.windowManagerAfterPauses) platform_.windows.SetWindowManagerRunning(true);
  };
  int pauses = 0;
  // The count rises before the arrival is checked. With windowManagerAfterPauses = 2, the first
  // pause changes nothing, the second brings the window manager, and the next look ends the wait
  // with two pauses logged.
  platform_.onPause = [&] { arrive(++pauses); };
  // Must run before the desk does: the first look comes before any pause, and a taskbar already
  // there has to give zero pauses.
  arrive(0);

  CJoyvaleApp desk(platform_);
  desk.Run([] { return 0; });
  EXPECT_EQ(std::count(platform_.log.begin(), platform_.log.end(), "pause 1000"),
            wait.expectedPauses);
  EXPECT_THAT(platform_.log, Contains(FakeDeskPlatform::kMainWindow)) << "start-up went on";
}

// "NeitherEver" fixes the limit at ten pauses, after which start-up goes on regardless. An absent
// setting waits like "1".
INSTANTIATE_TEST_SUITE_P(
    Cases, LogonWaitTest,
    ::testing::Values(LogonWait{"TaskbarThere", nullptr, true, 0, -1, 0},
                      LogonWait{"TaskbarAfterThreeSeconds", "1", true, 3, -1, 3},
                      LogonWait{"WindowManagerWithoutTaskbar", "1", true, -1, 0, 0},
                      LogonWait{"WindowManagerAfterTwoSeconds", nullptr, true, -1, 2, 2},
                      LogonWait{"NeitherEver", nullptr, true, -1, -1, 10},
                      LogonWait{"NotAsked", "0", true, -1, -1, 0},
                      LogonWait{"NoWindowSystem", "1", false, -1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeskStartupTest, DisplayScaleIsTheWholeZoomOfTheDesignAndAtLeastOne) {
  struct Case {
    int width, height;
    const char* scaleDisplay;
    int expected;
  };
  // The smaller of width / 640 and height / 480 counts, rounded down: 2560 x 1600 gives 4 and
  // 3.33, so 3, and 1279 x 959 stays just under 2, so 1. An empty screen still gives 1, and with
  // the setting at "0" even 2560 x 1920 does.
  const Case cases[] = {
      {640, 480, "1", 1},   {1279, 959, "1", 1}, {1280, 960, "1", 2}, {1280, 1024, "1", 2},
      {2560, 1600, "1", 3}, {320, 240, "1", 1},  {0, 0, "1", 1},      {2560, 1920, "0", 1},
  };
  // One desk serves all the cases without being run, as ComputeDisplayScale reads the setting and
  // the screen again at each call.
  CJoyvaleApp desk(platform_);
  for (const Case& c : cases) {
    SetGeneral(IDS_SCALE_DISPLAY, c.scaleDisplay);
    platform_.screen = {c.width, c.height};
    desk.ComputeDisplayScale();
    EXPECT_EQ(desk.GetDisplayScale(), c.expected) << c.width << " x " << c.height;
  }
}

TEST_F(DeskStartupTest, ShutdownEndsTheWebConnectionAsTheSettingsAsk) {
  struct Case {
    const char* autoDisconnect;  // null: absent (0)
    uint32_t connectMode;
    std::optional<int> driverInit;  // QRLY_AOLInit's answer; none: no driver library
    std::vector<std::string> expected;
  };
  const std::string init = "call netpoke.dll QRLY_AOLInit";
  // Disconnecting needs both the setting and a known mode: 1 hangs up, 2 goes through the driver
  // library, while 0 and 5 do nothing. If the driver's init answers 0, neither sign-off nor free
  // is called.
  const std::vector<Case> cases = {
      {nullptr, 1, 1, {}},
      {"1", 0, 1, {}},
      {"1", 1, 1, {"hang up"}},
      {"1", 2, 1, {init, "call netpoke.dll QRLY_AOLSignOff", "call netpoke.dll QRLY_AOLFree"}},
      {"1", 2, 0, {init}},
      {"1", 2, std::nullopt, {}},
      {"1", 5, 1, {}},
  };
  for (const Case& c : cases) {
    // Each case has a root and a platform of its own, used instead of the fixture's, so a driver
    // library entered for one case is not there for the next.
    test::TestRoot root;
    test::FakeDeskPlatform platform;
    if (c.autoDisconnect) SetGeneral(IDS_INTERNET_AUTO_DISCONNECT, c.autoDisconnect);
    ASSERT_EQ(WriteSettingDword("Browser", "ConnectMode", c.connectMode), 0);
    if (c.driverInit) {
      platform.libraries["netpoke.dll"] = {
          {"QRLY_AOLInit", *c.driverInit}, {"QRLY_AOLSignOff", 1}, {"QRLY_AOLFree", 1}};
    }
    CJoyvaleApp desk(platform);
    desk.Run([&] {
      // Clearing the log inside the loop drops the start-up steps, which leaves only what shutdown
      // does.
      platform.log.clear();
      return 0;
    });
    std::vector<std::string> connection;
    for (const std::string& step : platform.log) {
      // Other shutdown steps are in the log too; only those about the connection are compared, in
      // their order.
      if (step == "hang up" || step.find("netpoke") != std::string::npos)
        connection.push_back(step);
    }
    EXPECT_EQ(connection, c.expected) << "mode " << c.connectMode;
  }
}

TEST_F(DeskStartupTest, VersionIsWrittenOnlyWhenItIsNotTheCurrentOne) {
  struct Case {
    const char* stored;
    const char* after;
  };
  // "261 (set-up)" counts as the current version although its text is not plain "261", and the
  // added words survive. A plain text comparison would overwrite them.
  for (const Case& c : {Case{"100", "261"}, Case{"261 (set-up)", "261 (set-up)"}}) {
    SetGeneral(IDS_VERSION, c.stored);
    CJoyvaleApp desk(platform_);
    desk.Run([] { return 0; });
    EXPECT_EQ(General(IDS_VERSION), c.after);
  }
}

TEST_F(DeskStartupTest, StartUpReadsItsSettingsAndKeepsAGivenSecondProcessList) {
  SetGeneral(IDS_VERSION, "200");
  SetGeneral(IDS_RELAX_LAUNCHING, "1");
  SetGeneral(IDS_AUTO_SECURE_SECOND_PROCESS, "SETUP.EXE");
  CJoyvaleApp desk(platform_);
  RunDesk(desk, [&] {
    // The desk keeps the version it found, 200, for the whole run, even though a version other
    // than the current one is replaced in the file.
    EXPECT_EQ(desk.GetSettingsVersion(), 200);
    EXPECT_TRUE(desk.IsRelaxedLaunching());
  });
  EXPECT_EQ(General(IDS_AUTO_SECURE_SECOND_PROCESS), "SETUP.EXE");
}

TEST_F(DeskStartupTest, HelperLibrariesAreCalledByName) {
  CJoyvaleApp desk(platform_);
  EXPECT_EQ(desk.RegisterBrowserShell(true), 0);
  EXPECT_TRUE(platform_.shellRegistered);
  EXPECT_EQ(desk.RegisterBrowserShell(false), 0);
  EXPECT_FALSE(platform_.shellRegistered);

  // Only the entry point goes at first, while the library stays, to tell code 2 from code 1;
  // clearing all libraries afterwards gives the other.
  platform_.libraries["jbrshelp.dll"].erase("JoyBrowserShellRegister");
  EXPECT_EQ(desk.RegisterBrowserShell(true), 2) << "entry point missing";
  platform_.libraries.clear();
  EXPECT_EQ(desk.RegisterBrowserShell(true), 1) << "library missing";

  // Drive autorun is switched on the Windows 9x family only.
  platform_.log.clear();
  // Both calls report success with 0 yet leave the log empty, so the platform is not asked for
  // anything.
  EXPECT_EQ(desk.SetAutoRunSuppressed(true), 0);
  EXPECT_EQ(desk.SetAutoRunSuppressed(false), 0);
  EXPECT_THAT(platform_.log, IsEmpty());
}

TEST_F(DeskStartupTest, PaletteEntriesChangeBetweenTenAndTwoHundredFortyFiveOnly) {
  CJoyvaleApp desk(platform_);
  RunDesk(desk, [&] {
    const PaletteEntry red = {255, 0, 0, 0};
    // 9 and 246 lie just outside the range that may change, 10 and 245 are its ends. The checks
    // run inside the loop, where the palette made by start-up exists.
    EXPECT_FALSE(desk.SetPaletteEntry(9, red));
    EXPECT_FALSE(desk.SetPaletteEntry(246, red));
    ASSERT_TRUE(desk.SetPaletteEntry(245, red));
    // The entry was given with flags 0 but is stored with kPaletteEntryFree: the colour is the
    // caller's, the flag is set by the desk.
    EXPECT_EQ(desk.GetDeskPalette()->Entries()[245], (PaletteEntry{255, 0, 0, kPaletteEntryFree}));
    ASSERT_TRUE(desk.SetPaletteEntry(10, red));
    // The call takes no index. Entry 10, the one changed last, gets back the colour it had before.
    desk.RestorePaletteEntry();
    EXPECT_EQ(desk.GetDeskPalette()->Entries()[10], (PaletteEntry{12, 34, 56, kPaletteEntryFree}));
  });
}

TEST_F(DeskStartupTest, WithoutAPalettePictureThereIsNoDeskPalette) {
  // A missing palette is not a failure: start-up still reaches the main window and reports
  // nothing. Index 10 is in range, so the refusal below comes from the absent palette alone.
  platform_.palette.reset();
  CJoyvaleApp desk(platform_);
  RunDesk(desk, [&] {
    EXPECT_EQ(desk.GetDeskPalette(), nullptr);
    EXPECT_EQ(CDDB::GetThePalette(), nullptr);
    EXPECT_FALSE(desk.SetPaletteEntry(10, {1, 2, 3, 0}));
  });
  EXPECT_THAT(platform_.log, Contains(FakeDeskPlatform::kMainWindow));
  EXPECT_THAT(reports_, IsEmpty());
}

}  // namespace
}  // namespace jv
