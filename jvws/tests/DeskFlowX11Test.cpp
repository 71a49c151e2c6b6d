// A child's afternoon with the real desk program on the test X server (openbox) and the test
// sound server, as a person goes through it, in one run of the program: the start-up
// animation clicked away, the selection screen with six children and its arrows, a child
// with a password picked and a wrong then the right password typed, the greeting heard before
// the desk, Alt+F4 refused, a site tile that starts the browser (a stand-in) printing-off and
// hands it the address over DDE, the browser's questions on the time left and its closing
// (the time used saved), an accessory that hatches the desk and deafens its shelves until its
// window closes, a program tile whose window comes up above the desk and, minimised, turns
// into a tile with its window's own picture that brings it back, and Stop with that program
// running, which asks twice. Screenshots in build/screenshots/: selection.png, child-desk.png,
// desk-accessory.png and desk-minimised.png.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CKid.h"
#include "CShellLinkObject.h"
#include "ChildScreensX11.h"
#include "DdeServer.h"
#include "DeskProgramX11.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "SinkRecording.h"
#include "StoredPassword.h"
#include "TestRoot.h"
#include "X11Input.h"
#include "jbrshelp.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using namespace std::chrono_literals;
using namespace jv::test;

const char kSiteAddress[] = "http://jeux.exemple.fr/";

// Places of the first theme's desk: its two tiles (the program, then the site), the name
// plate's place (a test accessory), a point of the desk picture and the first tile of the
// minimised programs' shelf.
constexpr QPoint kProgramTile = kFirstTile;
constexpr QPoint kSiteTile = kSecondTile;
const QPoint kAccessory = OnScreen(278, 112);
const QPoint kHatchProbe = OnScreen(320, 20);
const QRect kMinimisedShelf(OnScreen(139, 418), OnScreen(501, 479));

bool SaveShot(const QImage& shot, const char* name) {
  return shot.save(screenshotPath(QString::fromLatin1(name)));
}

// Whether the desk is hatched around `at`: neighbouring pixels alternate with black.
bool HatchedAt(const QImage& shot, QPoint at) {
  int alternations = 0;
  for (int dx = 0; dx < 8; ++dx) {
    const bool black = (shot.pixel(at + QPoint(dx, 0)) & 0xFFFFFF) == 0;
    const bool nextBlack = (shot.pixel(at + QPoint(dx + 1, 0)) & 0xFFFFFF) == 0;
    alternations += black != nextBlack;
  }
  return alternations >= 7;
}

// The part of `area` where `after` differs from `before`.
QRect ChangedWithin(const QImage& before, const QImage& after, const QRect& area) {
  QRect changed;
  for (int y = area.top(); y <= area.bottom(); y += 2) {
    for (int x = area.left(); x <= area.right(); x += 2) {
      if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    }
  }
  return changed;
}

class DeskFlowX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
    if (!HasTestSoundServer()) GTEST_SKIP() << "no test sound server";
    MakeInstall();
    MakeFamily();
    observer_ = std::make_unique<Observer>();
  }

  // The install folder: the build's, with the test accessories and a stand-in for the
  // children's browser that notes its pid and arguments and waits to be ended.
  void MakeInstall() {
    const fs::path install = root_.root() / "JVC";
    fs::create_directories(install);
    SetProductString("", "Install Path", install.string() + "/");
    for (const auto& entry : fs::directory_iterator(JV_INSTALL_DIR)) {
      if (entry.path().filename() != "jbrowser") {
        fs::create_symlink(entry.path(), install / entry.path().filename());
      }
    }
    for (int id = 1; id <= 5; ++id) {
      const std::string library = "libjvtestacc" + std::to_string(id) + ".so";
      fs::create_symlink(fs::path(JV_TEST_BIN_DIR) / library, install / library);
    }
    fs::create_symlink(fs::path(JV_TEST_BIN_DIR) / "libjvtestaccwindow.so",
                       install / "libjvtestaccwindow.so");
    std::ofstream(install / "jbrowser")
        << "#!/bin/sh\nprintf '%s\\n' \"$$\" \"$@\" > \"$JOYVALE_ROOT/browser.tmp\"\n"
        << "mv \"$JOYVALE_ROOT/browser.tmp\" \"$JOYVALE_ROOT/browser-started\"\n"
        << "exec sleep 120\n";
    fs::permissions(install / "jbrowser", fs::perms::owner_all);
  }

  static void SetProductString(const std::string& section, const std::string& name,
                               const std::string& value) {
    const std::string key = "Software\\Quorly\\Joyvale" + (section.empty() ? "" : "\\" + section);
    ASSERT_EQ(RegistryStore::forDataRoot().setString(Hive::LocalMachine, key, name, value), REG_OK);
  }

  // The four themes and the test accessories as the first run names them; the guest and five
  // children, Anne with a password, limited web time, no printing and several programs at
  // once; a program (a test X
  // client) and a site in the base list.
  void MakeFamily() {
    ASSERT_EQ(WriteSettingDword(DeskString(IDS_DESKS_SECTION), DeskString(IDS_NUM_DESKS), 4), 0);
    for (auto [position, library] : {std::pair{1, "decor11.dll"}, std::pair{2, "decor12.dll"},
                                     std::pair{3, "decor15.dll"}, std::pair{4, "decor16.dll"}}) {
      SetProductString(DeskString(IDS_DESKS_SECTION),
                       DeskString(IDS_DESK) + std::to_string(position), library);
    }
    const std::vector<std::string> accessories = {"jvtestaccwindow.dll", "jvtestacc1.dll",
                                                  "jvtestacc2.dll",      "jvtestacc3.dll",
                                                  "jvtestacc4.dll",      "jvtestacc5.dll"};
    ASSERT_EQ(WriteSettingDword(DeskString(IDS_ACCESSORIES_SECTION),
                                DeskString(IDS_NUM_ACCESSORIES), uint32_t(accessories.size())),
              0);
    for (size_t n = 0; n < accessories.size(); ++n) {
      SetProductString(DeskString(IDS_ACCESSORIES_SECTION),
                       DeskString(IDS_ACCESSORY) + std::to_string(n + 1), accessories[n]);
    }
    // The site goes through the connection check: a LAN is what the settings expect.
    ASSERT_EQ(WriteSettingInt(DeskString(IDS_GENERAL_SECTION),
                              DeskString(IDS_INTERNET_CONNECTION_TYPE), 0),
              0);

    fs::create_directories(GetChildrenFolder());
    for (const char* name : {"Anne", "Bruno", "Chloé", "David", "Emma"}) {
      CKid kid(nullptr);
      kid.m_firstName = name;
      if (kid.m_firstName == "Anne") {
        kid.m_passwordEnabled = 1;
        kid.m_password = MakeStoredPassword("soleil");
        kid.m_limitWebTime = 1;
        kid.m_printingAllowed = 0;
        kid.m_multiApp = 1;  // her programs may be minimised to tiles
      }
      ASSERT_TRUE(kid.Save());
    }
    const fs::path base = GetBaseListFolder();
    fs::create_directories(base);
    const std::string client = JV_TEST_BIN_DIR "/jvplatform_x11_client";
    std::ofstream(base / "Raccourci vers Dessin.Encre")
        << "[Desktop Entry]\nType=Application\nName=Raccourci vers Dessin\nExec=" << client
        << " Dessin icon\n";
    std::ofstream(base / "Raccourci vers Dessin.ini")
        << "[Joyvale]\nTitleOnJoyvale=Dessin\nFullPath=" << client
        << "\nArguments=\"Dessin icon\"\nOrder=0\n";
    std::ofstream(base / "Raccourci vers Jeux.url")
        << "[InternetShortcut]\r\nURL=" << kSiteAddress << "\r\n[SiteSettings]\r\nOrder=1\r\n";
  }

  // Waits for `condition` as Eventually does, serving the browser's DDE side meanwhile.
  bool WaitFor(const std::function<bool()>& condition) {
    return Eventually([&] {
      if (browser_) browser_->dispatch();
      QCoreApplication::processEvents();
      return condition();
    });
  }
  // The screen once `condition` holds for it.
  QImage ScreenWhen(const std::function<bool(const QImage&)>& condition) {
    QImage shot;
    WaitFor([&] {
      shot = Screen();
      return !shot.isNull() && condition(shot);
    });
    return shot;
  }
  void Click(QPoint at) {
    clickAt(at);
    QTest::qWait(300);
  }
  // The stand-in browser's pid and arguments, once it has started.
  std::vector<std::string> BrowserStart() {
    const fs::path file = root_.root() / "browser-started";
    std::vector<std::string> lines;
    if (!WaitFor([&] { return fs::exists(file); })) return lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  uint32_t AskTimeLeft(IpcHandle client) {
    uint32_t seconds = 0;
    uint32_t length = sizeof seconds;
    EXPECT_EQ(IpcClientRequest(client, 1, &seconds, &length, 5000), IpcReplied);
    EXPECT_EQ(length, 4u);
    return seconds;
  }

  TestRoot root_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<Process> desk_;
  std::unique_ptr<DdeServer> browser_;
};

TEST_F(DeskFlowX11Test, AChildsAfternoonAtTheDesk) {
  desk_ = std::make_unique<Process>(
      std::vector<std::string>{(root_.root() / "JVC" / "Joyvale").string()});
  ASSERT_TRUE(WaitFor([&] { return observer_->CoversTheScreen(desk_->pid()); }));
  xcb_window_t deskWindow = observer_->ScreenWindowOf(desk_->pid());

  // The start-up animation goes on a click; the selection screen's sky is light blue and, for
  // six children, the right arrow's white point shows beside the board.
  ASSERT_TRUE(PassTheStartUpAnimation()) << "the selection screen did not come";
  const QImage selection = ScreenWhen([](const QImage& shot) {
    return shot.pixel(1174 + 50, 32 + 550 + 50) == qRgb(255, 255, 255);
  });
  EXPECT_TRUE(SaveShot(selection, "selection.png"));
  ASSERT_EQ(selection.pixel(1224, 632), qRgb(255, 255, 255)) << "no arrows for six children";

  // Anne's tile, the second of the top row: her password, wrong and then right. The greeting
  // plays to its end before her desk (a night sky) shows.
  Click(QPoint(889, 32 + 308 + 120));
  xcb_window_t password = 0;
  ASSERT_TRUE(WaitFor([&] {
    for (xcb_window_t window : observer_->WindowsOf(desk_->pid())) {
      if (window != deskWindow && observer_->Viewable(window)) password = window;
    }
    return password != 0;
  })) << "no password dialog";
  QTest::qWait(300);
  typeLetters("lune");
  pressKey(kReturnKey);
  QTest::qWait(500);
  EXPECT_TRUE(observer_->Viewable(password)) << "a wrong password let Anne in";
  SinkRecording sink;
  ASSERT_TRUE(sink.running());
  typeLetters("soleil");
  pressKey(kReturnKey);
  const QImage childDesk = ScreenWhen(DeskShows);
  ASSERT_TRUE(DeskShows(childDesk)) << "the desk did not come";
  const std::optional<LoudSpan> greeting = sink.loudSpan();
  ASSERT_TRUE(greeting) << "no greeting was heard before the desk";
  EXPECT_GT(greeting->lengthMs(), 200);
  EXPECT_TRUE(SaveShot(childDesk, "child-desk.png"));
  // The children's window was made again for the desk.
  deskWindow = observer_->ScreenWindowOf(desk_->pid());
  // Then the desk's own entry sound, which a click would cut short: its end is awaited.
  const int deskShown = sink.recordedMs();
  EXPECT_TRUE(WaitFor([&] {
    const std::optional<LoudSpan> heard = sink.loudSpan();
    // It starts 750 ms after the desk; the greeting's tail may still be on its way.
    return heard->lastMs > deskShown + 400 && sink.recordedMs() - heard->lastMs > 500;
  })) << "no entry sound";
  sink.stop();

  // Alt+F4 changes nothing.
  observer_->AltF4();
  QTest::qWait(500);
  EXPECT_TRUE(observer_->CoversTheScreen(desk_->pid()));

  // The site's tile: no browser answers, so the desk starts it ("/p": Anne may not print) and
  // hands it the address once it answers.
  Click(kSiteTile);
  const std::vector<std::string> started = BrowserStart();
  ASSERT_FALSE(started.empty()) << "the browser was not started";
  const std::vector<std::string> arguments(started.begin() + 1, started.end());
  EXPECT_NE(std::find(arguments.begin(), arguments.end(), "/p"), arguments.end());
  EXPECT_NE(std::find(arguments.begin(), arguments.end(), "/o"), arguments.end());
  std::vector<std::string> commands;
  browser_ = std::make_unique<DdeServer>(DdeServer::Handlers{
      .connect = [](const std::string&, const std::string& topic) { return topic == "System"; },
      .execute =
          [&commands](const std::string&, const std::string&, const std::string& command) {
            commands.push_back(command);
            return true;
          },
  });
  ASSERT_TRUE(browser_->registerService("JBROWSER"));
  ASSERT_TRUE(WaitFor([&] { return !commands.empty(); })) << "the address never came";
  EXPECT_EQ(commands, std::vector<std::string>{"[open(\"" + std::string(kSiteAddress) + "\")]"});

  // The browser's questions: the time left falls while it is open; its closing saves the time
  // used in Anne's settings.
  IpcHandle ipc = nullptr;
  ASSERT_EQ(IpcClientStartup("Joyvale", &ipc), 0);
  const uint32_t first = AskTimeLeft(ipc);
  QTest::qWait(2100);
  const uint32_t later = AskTimeLeft(ipc);
  EXPECT_GT(first, 0u);
  EXPECT_NE(first, 0xFFFFFFFFu);
  EXPECT_LE(later + 2, first);
  uint32_t none = 0;
  EXPECT_EQ(IpcClientRequest(ipc, 2, nullptr, &none, 5000), IpcNoReply);
  IpcClientShutdown(ipc);
  EXPECT_TRUE(WaitFor([] {
    CKid anne("Anne");
    anne.Load();
    return anne.m_webTimeUsed >= 2;
  })) << "the time used was not saved";
  kill(std::stoi(started.front()), SIGTERM);
  browser_.reset();

  // The accessory (the name plate's place): the desk is hatched and its shelves deaf until
  // the accessory's window closes.
  QTest::qWait(500);
  Click(kAccessory);
  const QImage hatched =
      ScreenWhen([](const QImage& shot) { return HatchedAt(shot, kHatchProbe); });
  EXPECT_TRUE(SaveShot(hatched, "desk-accessory.png"));
  ASSERT_TRUE(HatchedAt(hatched, kHatchProbe)) << "the desk was not hatched";
  xcb_window_t accessory = 0;
  ASSERT_TRUE(WaitFor([&] { return (accessory = observer_->WindowNamed("Accessoire de test")); }));
  Click(kProgramTile);
  QTest::qWait(700);
  EXPECT_EQ(observer_->WindowNamed("Dessin"), 0u) << "a deaf shelf started a program";
  observer_->Close(accessory);
  EXPECT_FALSE(HatchedAt(
      ScreenWhen([](const QImage& shot) { return !HatchedAt(shot, kHatchProbe); }), kHatchProbe))
      << "the hatch stayed";

  // The program's tile: its window comes up above the desk; minimised, it becomes a tile on
  // the bottom shelf, which brings it back.
  QTest::qWait(300);
  Click(kProgramTile);
  xcb_window_t program = 0;
  ASSERT_TRUE(WaitFor([&] {
    program = observer_->WindowNamed("Dessin");
    return program && observer_->Viewable(program);
  })) << "the program did not start";
  EXPECT_TRUE(WaitFor([&] { return observer_->StackedAbove(program, deskWindow); }));
  observer_->Iconify(program);
  ASSERT_TRUE(WaitFor([&] { return !observer_->Viewable(program); }));
  QRect tile;
  const QImage minimised = ScreenWhen([&](const QImage& shot) {
    tile = ChangedWithin(childDesk, shot, kMinimisedShelf);
    return tile.width() > 20;
  });
  EXPECT_TRUE(SaveShot(minimised, "desk-minimised.png"));
  ASSERT_GT(tile.width(), 20) << "no tile for the minimised program";
  // The tile shows the program's own picture (magenta), not the desk's default one.
  bool ownPicture = false;
  for (int y = tile.top(); y <= tile.bottom() && !ownPicture; ++y) {
    for (int x = tile.left(); x <= tile.right() && !ownPicture; ++x) {
      ownPicture = minimised.pixel(x, y) == qRgb(255, 0, 255);
    }
  }
  EXPECT_TRUE(ownPicture) << "the tile does not show the window's own picture";
  Click(tile.center());
  EXPECT_TRUE(WaitFor([&] { return observer_->Viewable(program); }))
      << "the tile did not bring it back";

  // Stop while the program runs: first the advice to close the programs, then, pressed
  // again, the question whether to leave anyway; yes leads back to the selection screen.
  Click(kStopButton);
  xcb_window_t box = AwaitBox(*observer_, desk_->pid(), deskWindow);
  ASSERT_NE(box, 0u) << "Stop asked nothing";
  ASSERT_TRUE(PressBoxButton(*observer_, box, kOkButton));
  ASSERT_TRUE(WaitFor([&] { return !observer_->Viewable(box); }));
  EXPECT_TRUE(DeskShows(Screen())) << "the first box left the desk";
  Click(kStopButton);
  box = AwaitBox(*observer_, desk_->pid(), deskWindow);
  ASSERT_NE(box, 0u) << "Stop did not ask again";
  ASSERT_TRUE(PressBoxButton(*observer_, box, kLeaveButton));
  EXPECT_TRUE(WaitFor([] { return SelectionShows(Screen()); }))
      << "the selection screen did not come back";

  kill(desk_->pid(), SIGTERM);
  ASSERT_TRUE(WaitFor([&] { return desk_->Exit().has_value(); }));
  EXPECT_TRUE(WIFEXITED(*desk_->Exit()) && WEXITSTATUS(*desk_->Exit()) == 0);
}

}  // namespace
}  // namespace jv
