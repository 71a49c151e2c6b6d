// The desk window offscreen over scripted services: the shelves' pages, the minimised
// programs' shelf, presses while a program runs or an accessory is open, the window watch's
// balance, leaving with programs running, a change of desk and a disc's autorun file.
#include <QMouseEvent>

#include "AutorunFile.h"
#include "CDimmingBitmapGridWnd.h"
#include "CKidList.h"
#include "CLaunchDispatcher.h"
#include "DeskScreensFixture.h"
#include "DiscWatcher.h"
#include "ShelfDistribution.h"
#include "StoredPassword.h"

namespace jv::test {
namespace {

TEST(ShelfDistributionTest, PagesOfFifteenSpreadOverThreeShelves) {
  // Every item of a page finds a place, and no shelf takes more than it holds.
  const std::array<int, 3> holds = {4, 5, 6};
  for (int n = 0; n <= kItemsPerDeskPage; ++n) {
    const std::array<int, 3> share = ShelfShare(n);
    EXPECT_EQ(share[0] + share[1] + share[2], n) << n;
    for (size_t shelf = 0; shelf < 3; ++shelf) EXPECT_LE(share[shelf], holds[shelf]) << n;
  }
  EXPECT_EQ(ShelfShare(1), (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(ShelfShare(kItemsPerDeskPage), holds);
  EXPECT_EQ(ShelfShare(16), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(DeskPageSizes(0), std::vector<int>{});
  EXPECT_EQ(DeskPageSizes(15), std::vector<int>{15});
  EXPECT_EQ(DeskPageSizes(16), (std::vector<int>{15, 1}));
  EXPECT_EQ(DeskPageSizes(31), (std::vector<int>{15, 15, 1}));
}

class DeskWinTest : public DeskScreensTest {
 protected:
  // The desk of a child (the second entry of the family), after the selection screen.
  CDeskWin* OpenDesk(const std::function<void(CKid&)>& setup = {}) {
    AddKid("Anne", setup);
    Start();
    Choose(1);
    return main_->DeskWin();
  }
  static void Report(CDeskWin* desk, LaunchReport::Kind kind, int pid) {
    LaunchReport report;
    report.kind = kind;
    report.pid = pid;
    report.title = "Jeu";
    desk->OnLaunchReport(report);
  }
  static void Press(QWidget* target, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
  }
};

struct ShelfCase {
  int items;
  std::array<qsizetype, 3> shelfLists;
  bool arrows;
};

TEST_F(DeskWinTest, FifteenItemsMakeOnePageAndSixteenTwo) {
  const ShelfCase cases[] = {
      {15, {4, 5, 6}, false}, {16, {4, 6, 6}, true},  // page 2: one tile on the middle shelf
  };
  for (const ShelfCase& c : cases) {
    SCOPED_TRACE(c.items);
    std::filesystem::remove_all(GetBaseListFolder());
    AddPrograms(c.items);
    app_.ReloadDeskItemList();
    std::filesystem::remove_all(GetChildrenFolder() + "Anne");
    CDeskWin* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    for (int shelf = 0; shelf < 3; ++shelf) {
      EXPECT_EQ(desk->ShelfList(shelf).size(), c.shelfLists[size_t(shelf)]) << shelf;
    }
    CDimmingImageButton* left = desk->GetButton(CDeskWin::kShelfLeft);
    CDimmingImageButton* right = desk->GetButton(CDeskWin::kShelfRight);
    ASSERT_EQ(left != nullptr, c.arrows);
    if (c.arrows) {
      EXPECT_FALSE(left->isEnabled());
      EXPECT_TRUE(right->isEnabled());
      desk->OnPaging(CDeskWin::kShelfRight);
      EXPECT_TRUE(left->isEnabled());
      EXPECT_FALSE(right->isEnabled());
      // Page 2 shows the sixteenth item alone, on the middle shelf.
      EXPECT_EQ(desk->ShelfGrid(CDeskWin::kMiddle)->GetVisibleCells(), 1);
      EXPECT_EQ(desk->ShelfGrid(CDeskWin::kTop)->GetVisibleCells(), 0);
      EXPECT_EQ(desk->ShelfGrid(CDeskWin::kBottom)->GetVisibleCells(), 0);
      desk->OnPaging(CDeskWin::kShelfLeft);
      EXPECT_FALSE(left->isEnabled());
      EXPECT_TRUE(right->isEnabled());
    }
    main_.reset();
    app_.DropKidList();
  }
}

TEST_F(DeskWinTest, SixthMinimisedProgramScrollsToTheLastPage) {
  CDeskWin* desk = OpenDesk([](CKid& kid) { kid.m_multiApp = 1; });
  ASSERT_NE(desk, nullptr);
  std::vector<WindowId> windows;
  for (int n = 0; n < 6; ++n) {
    windows.push_back(platform_.windows.Open("Jeu " + std::to_string(n)));
    Report(desk, LaunchReport::Kind::ProcessCreated, 500 + n);
    AppletWindowEvent minimised(kAppletMinimized, 500 + n, windows.back());
    QCoreApplication::sendEvent(desk, &minimised);
  }
  ASSERT_EQ(desk->MinimisedTiles().size(), 6);
  CDimmingImageButton* left = desk->GetButton(CDeskWin::kMinimisedLeft);
  CDimmingImageButton* right = desk->GetButton(CDeskWin::kMinimisedRight);
  EXPECT_TRUE(left->isVisibleTo(desk));
  EXPECT_TRUE(right->isVisibleTo(desk));
  EXPECT_TRUE(left->isEnabled());
  EXPECT_FALSE(right->isEnabled());
  EXPECT_TRUE(desk->MinimisedShelf()->HasEarlierPage());
  EXPECT_FALSE(platform_.windows.IsVisible(windows[0]));
  // A minimised window of a program the desk did not start makes no tile.
  AppletWindowEvent stranger(kAppletMinimized, 999, platform_.windows.Open("Autre"));
  QCoreApplication::sendEvent(desk, &stranger);
  EXPECT_EQ(desk->MinimisedTiles().size(), 6);

  // A tile brings its window back and goes.
  desk->OnTileActivated(desk->MinimisedShelf(), 0);
  EXPECT_EQ(desk->MinimisedTiles().size(), 5);
  EXPECT_TRUE(platform_.windows.IsVisible(windows[0]));
  EXPECT_FALSE(left->isEnabled());
  EXPECT_TRUE(right->isEnabled());
  // A window that restores itself takes its tile away; four tiles need no arrows.
  AppletWindowEvent queried(kAppletQueried, 501, windows[1]);
  QCoreApplication::sendEvent(desk, &queried);
  EXPECT_EQ(desk->MinimisedTiles().size(), 4);
  EXPECT_FALSE(left->isVisibleTo(desk));
  EXPECT_FALSE(right->isVisibleTo(desk));
}

// A minimised program's tile shows the window's own picture, else the picture of the
// application entry of its window class, else picture 1899; each reduced to the desk palette.
TEST_F(DeskWinTest, AMinimisedProgramsTileShowsItsOwnPicture) {
  CDeskWin* desk = OpenDesk([](CKid& kid) { kid.m_multiApp = 1; });
  ASSERT_NE(desk, nullptr);
  const std::filesystem::path applications = root_.base() / "data" / "applications";
  std::filesystem::create_directories(applications);
  const std::filesystem::path green = root_.base() / "vert.png";
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(qRgb(0, 255, 0));
  ASSERT_TRUE(picture.save(QString::fromStdString(green.string())));
  WriteFile(
      (applications / "dessin.desktop").string(),
      "[Desktop Entry]\nType=Application\nName=Dessin\nExec=dessin\nIcon=" + green.string() + "\n");

  const WindowId own = platform_.windows.Open("Peinture", true, "Peinture");
  platform_.windows.SetIcon(own, {2, 2, {0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF00FFu}});
  struct Case {
    WindowId window;
    QRgb colour;  // in the middle of the picture; 0: picture 1899
  } cases[] = {{own, qRgb(255, 0, 255)},
               {platform_.windows.Open("Dessin", true, "Dessin"), qRgb(0, 255, 0)},
               {platform_.windows.Open("Autre", true, "Autre"), 0}};
  int pid = 700;
  for (const Case& c : cases) {
    Report(desk, LaunchReport::Kind::ProcessCreated, pid);
    AppletWindowEvent minimised(kAppletMinimized, pid++, c.window);
    QCoreApplication::sendEvent(desk, &minimised);
  }
  ASSERT_EQ(desk->MinimisedTiles().size(), 3);
  for (int n = 0; n < 3; ++n) {
    const CImage* tile = static_cast<CJoyvaleObject*>(desk->MinimisedTiles()[n])->GetPicture();
    ASSERT_NE(tile, nullptr) << n;
    EXPECT_EQ(tile->Bitmap().format(), QImage::Format_Indexed8) << n;
    if (cases[n].colour == 0) {
      EXPECT_EQ(tile->GetSource(), QStringLiteral("1899"));
    } else {
      const QImage& bitmap = tile->Bitmap();
      EXPECT_EQ(bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2), cases[n].colour) << n;
    }
  }
}

TEST_F(DeskWinTest, PressesBeepWhileAProgramRunsOrAnAccessoryIsOpen) {
  CDeskWin* desk = OpenDesk([](CKid& kid) { kid.m_multiApp = 1; });
  ASSERT_NE(desk, nullptr);
  Report(desk, LaunchReport::Kind::ProcessCreated, 700);
  Press(desk, QPoint(5, 5));
  EXPECT_EQ(services_.beeps, 1);
  Report(desk, LaunchReport::Kind::ProcessTerminated, 700);
  EXPECT_TRUE(desk->RunningPrograms().empty());
  Press(desk, QPoint(5, 5));
  EXPECT_EQ(services_.beeps, 1);

  // In the accessory mode the shelves are deaf and the desk's buttons only beep.
  desk->SetAccessoryMode(true, true);
  for (int shelf = 0; shelf < 3; ++shelf) {
    EXPECT_FALSE(desk->ShelfGrid(shelf)->IsInputEnabled());
  }
  Press(desk->GetButton(CDeskWin::kStop), QPoint(2, 2));
  EXPECT_EQ(services_.beeps, 2);
  EXPECT_FALSE(desk->CanLeaveDesk());
  EXPECT_EQ(services_.beeps, 3);
  // The accessory closed: the shelves answer again once the clean desk is painted.
  PostDeskMessage(desk, WM_ACCESSORYCLOSED);
  Pump();
  desk->repaint();
  Pump();
  EXPECT_FALSE(desk->InAccessoryMode());
  for (int shelf = 0; shelf < 3; ++shelf) {
    EXPECT_TRUE(desk->ShelfGrid(shelf)->IsInputEnabled());
  }
}

TEST_F(DeskWinTest, WindowWatchIsUndoneAsOftenAsItWasSet) {
  CDeskWin* desk = OpenDesk([](CKid& kid) { kid.m_multiApp = 1; });
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(services_.hookLevel, 1);
  EXPECT_EQ(services_.hookModes, std::vector<int>{1});
  desk->SetAccessoryMode(true, false);
  EXPECT_EQ(services_.hookLevel, 2);
  EXPECT_EQ(services_.hookModes.back(), 0);
  desk->SetAccessoryMode(false, false);
  EXPECT_EQ(services_.hookLevel, 1);
  // Leaving in the accessory mode: the desk goes and takes every level with it.
  desk->SetAccessoryMode(true, false);
  main_.reset();
  EXPECT_EQ(services_.hookLevel, 0);
  EXPECT_EQ(services_.hookCalls, 3);
}

TEST_F(DeskWinTest, LeavingWithProgramsRunningAsksTwice) {
  SetGeneral(IDS_IS_GUEST_ENABLED, 0);
  AddKid("Bruno");
  CDeskWin* desk = OpenDesk();  // Anne's
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(app_.GetKidList()->GetCount(), 2u);  // the guest set aside
  Report(desk, LaunchReport::Kind::ProcessCreated, 800);

  EXPECT_FALSE(desk->CanLeaveDesk());
  EXPECT_EQ(services_.boxes, std::vector<unsigned>{IDS_CLOSE_ALL_PROGRAMS});
  services_.boxAnswers = {IDCANCEL};
  EXPECT_FALSE(desk->CanLeaveDesk());
  EXPECT_EQ(services_.boxes.back(), IDS_LEAVE_ANYWAY);
  // Asking changed nothing: the desk is whole.
  EXPECT_EQ(services_.hookLevel, 1);
  EXPECT_EQ(app_.GetKidList()->GetCount(), 2u);
  EXPECT_EQ(desk->RunningPrograms().size(), 1u);

  // The hot key with the adults' password cancelled leaves the desk as it was.
  WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD),
                     MakeStoredPassword("parent"));
  services_.boxAnswers = {IDOK};
  services_.adultPasswordAnswer = IDCANCEL;
  EXPECT_TRUE(main_->CheckAdultHotKey());
  Pump();
  ASSERT_EQ(main_->DeskWin(), desk);
  EXPECT_EQ(services_.hookLevel, 1);
  EXPECT_EQ(app_.GetKidList()->GetCount(), 2u);

  // The next try starts over with the first box; then, let in, the adults' section takes over
  // and the guest comes back once.
  EXPECT_FALSE(main_->CheckAdultHotKey());
  EXPECT_EQ(services_.boxes.back(), IDS_CLOSE_ALL_PROGRAMS);
  services_.boxAnswers = {IDOK};
  services_.adultPasswordAnswer = IDOK;
  EXPECT_TRUE(main_->CheckAdultHotKey());
  Pump();
  EXPECT_EQ(main_->DeskWin(), nullptr);
  EXPECT_NE(main_->Adults(), nullptr);
  EXPECT_EQ(services_.hookLevel, 0);
  EXPECT_EQ(app_.GetKidList()->GetCount(), 3u);
}

TEST_F(DeskWinTest, ChangeOfDeskLoadsTheNewThemeOrGoesBackToTheChildren) {
  CDeskWin* desk = OpenDesk();
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(desk->Theme().Layout().deskNumber, 1);
  jv::MessageEvent change(jv::MessageEvent::privateType(WM_CHANGEDESK), 2);
  QCoreApplication::sendEvent(desk, &change);
  EXPECT_EQ(change.result(), 1);
  EXPECT_EQ(desk->Theme().Layout().deskNumber, 2);
  EXPECT_EQ(desk->Kid()->m_desk, 2);
  CKid saved("Anne");
  saved.Load();
  EXPECT_EQ(saved.m_desk, 2);
  EXPECT_EQ(desk->GetButton(CDeskWin::kStop)->pos(), desk->Theme().Layout().stop);
  const std::string entrySound = "sound " + std::to_string(desk->Theme().Layout().soundBase);
  EXPECT_TRUE(WaitFor([&] { return services_.log.back() == entrySound; }));

  // A desk number that names no theme: back to the selection screen.
  jv::MessageEvent missing(jv::MessageEvent::privateType(WM_CHANGEDESK), 9);
  QCoreApplication::sendEvent(desk, &missing);
  Pump();
  EXPECT_EQ(main_->DeskWin(), nullptr);
  EXPECT_NE(main_->SelectWin(), nullptr);
}

TEST(DiscWatcherTest, NewDiscMountsAreReportedByTheirRoots) {
  const std::string table =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 11:0 / /media/enfant/JEUX\\040CD ro,nosuid shared:20 - iso9660 /dev/sr0 ro\n"
      "41 22 8:17 / /media/enfant/CLE rw shared:21 - vfat /dev/sdb1 rw\n"
      "42 22 11:1 / /media/enfant/DVD ro - udf /dev/sr1 ro\n"
      "broken line\n";
  EXPECT_EQ(DiscMountRoots(table),
            (std::vector<std::string>{"/media/enfant/JEUX CD", "/media/enfant/DVD"}));

  TestRoot root;
  const std::filesystem::path file = root.base() / "mountinfo";
  WriteFile(file,
            "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "40 22 11:0 / /media/a ro - iso9660 /dev/sr0 ro\n");
  std::vector<QStringList> reports;
  DiscWatcher watcher([&](const QStringList& roots) { reports.push_back(roots); }, file.string());
  watcher.Check();
  EXPECT_TRUE(reports.empty());  // there before the desk
  // A removable disk is no disc; a new disc is.
  WriteFile(file,
            "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "40 22 11:0 / /media/a ro - iso9660 /dev/sr0 ro\n"
            "41 22 8:17 / /media/cle rw - vfat /dev/sdb1 rw\n"
            "43 22 11:1 / /media/b ro - udf /dev/sr1 ro\n");
  watcher.Check();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], QStringList{"/media/b"});
}

TEST_F(DeskWinTest, AutorunFileIsFoundWhateverItsCase) {
  struct Case {
    const char* file;
    const char* text;
    const char* command;
  };
  const Case cases[] = {
      {"autorun.inf", "[autorun]\nopen=jeu.exe\n", "jeu.exe"},
      {"AUTORUN.INF", "[AutoRun]\nOPEN=setup/jeu\n", "setup/jeu"},
      {"Autorun.inf", "[autorun]\nicon=jeu.ico\n", ""},
      {"lisezmoi.txt", "[autorun]\nopen=jeu.exe\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path disc = root_.base() / "disc";
    std::filesystem::remove_all(disc);
    WriteFile(disc / c.file, c.text);
    EXPECT_EQ(FindAutorunCommand(disc.string()), c.command);
  }
  EXPECT_EQ(FindAutorunCommand((root_.base() / "nowhere").string()), "");
}

}  // namespace
}  // namespace jv::test
