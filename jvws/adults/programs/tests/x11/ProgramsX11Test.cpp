// The programs page as a parent uses it, on the test X server, through the program's real desk
// services, over a fresh data root with the real registry store and base list: programs added
// by the search of a Start menu of real entries with icons (290 on the desks plus 11 checked
// is refused by one, 10 are added), by the file dialog and by dropping files; a title changed
// (the row moves); "Lancer" starting a program; two programs removed with their own pictures
// while a picture another program names stays. Clicked and typed through XTest. Screenshots
// adults-program-search.png and adults-programs.png.
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "AdultSectionX11Fixture.h"
#include "CAddAppAuto.h"
#include "CAddAppAutoCheckListBox.h"
#include "CAddAppAutoSearch.h"
#include "CAddAppInstructDlg.h"
#include "CAdultAppsPage.h"
#include "CAdultListCtrl.h"
#include "CApp.h"
#include "CAppSetDlg.h"
#include "DeskItemFiles.h"
#include "IniSettings.h"
#include "StartMenuFixture.h"
#include "WhenShown.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

constexpr xcb_keysym_t kSpaceKey = 0x20;
constexpr xcb_keysym_t kBackSpaceKey = 0xff08;
constexpr xcb_keysym_t kEndKey = 0xff57;

// A window that starts a drag of files when pressed, as a file manager does.
class FileDragSource : public QLabel {
 public:
  explicit FileDragSource(QStringList files)
      : QLabel(QStringLiteral("Fichiers")), files_(std::move(files)) {
    // Without a frame, move() places the label itself, and its centre is where the press has to
    // go.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAlignment(Qt::AlignCenter);
    resize(120, 60);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    // Neither object is deleted here: the drag owns its data from setMimeData on, and Qt deletes
    // the drag when it is over.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& file : files_) urls.push_back(QUrl::fromLocalFile(file));
    data->setUrls(urls);
    drag->setMimeData(data);
    // Runs its own event loop until the drop or the end of the drag, so the press handler does not
    // return while the pointer moves.
    drag->exec(Qt::CopyAction);
  }

 private:
  QStringList files_;
};

// A program icon: a coloured disc on transparency.
void WriteIcon(const fs::path& file, QColor colour) {
  fs::create_directories(file.parent_path());
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(QPen(Qt::black, 2));
  // The circle spans 3 to 29 and the pen of width 2 adds one pixel outside, so about two pixels
  // stay clear at each side, and the corners stay transparent.
  painter.drawEllipse(QRectF(3, 3, 26, 26));
  // The painter must let go of the image before it is saved.
  painter.end();
  icon.save(QString::fromStdString(file.string()));
}

class ProgramsX11Test : public AdultSectionX11Fixture {
 protected:
  ProgramsX11Test() : folders_(root_) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    platform_.screen = {screen.width(), screen.height()};
    folders_.AddProgram("prog");
  }

  CAdultAppsPage* AppsPage() const { return Page<CAdultAppsPage>(); }
  // Call it once the items, entries and settings of the test are written, since the page shows
  // what is stored when it opens. An ASSERT here ends only this function, not the test.
  void OpenProgramsPage() {
    OpenSection();
    ClickTab(Window(), AppsPage());
    // The page is filled some time after its tab is clicked, so rows are read only once it reports
    // itself set up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AppsPage()->IsSetUp(); }, 5000));
    QTest::qWait(200);
  }
  std::vector<std::string> RowTitles() const {
    std::vector<std::string> titles;
    for (int row = 0; row < AppsPage()->Model().Count(); ++row) {
      titles.push_back(AppsPage()->Model().Row(row).title.toStdString());
    }
    return titles;
  }
  // A click on the page's row showing `title`, with Control held when `add`.
  void ClickRow(const QString& title, bool add = false) {
    const int row = RowOf(title);
    ASSERT_GE(row, 0) << title.toStdString();
    CAdultListCtrl* list = AppsPage()->List();
    const QModelIndex index = AppsPage()->Model().index(row);
    // A real click needs the row on screen, and visualRect gives its place there only after the
    // scroll.
    list->scrollTo(index);
    QTest::qWait(100);
    if (add) SendKey(kControlKey, true);
    clickAt(list->viewport()->mapToGlobal(list->visualRect(index).center()));
    if (add) SendKey(kControlKey, false);
    QTest::qWait(150);
  }
  int RowOf(const QString& title) const {
    // The first row with the title, or -1, which lets the tests also use it to wait for a row to
    // appear.
    for (int row = 0; row < AppsPage()->Model().Count(); ++row) {
      if (AppsPage()->Model().Row(row).title == title) return row;
    }
    return -1;
  }
  // A program made from a script, as the adults' page makes it; its item name.
  std::string AddScriptProgram(const std::string& title, const std::string& body, int order) {
    const std::string target = (root_.base() / (title + ".sh")).string();
    WriteFile(target, "#!/bin/sh\n" + body);
    fs::permissions(target, fs::perms::owner_all);
    // The data root is fresh, so the folder may not exist yet, and the settings file goes there.
    fs::create_directories(GetBaseListFolder());
    CApp program;
    // EXPECT, since an ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(program.InitFromPath(target, false, true));
    program.SetOrder(order);
    program.WriteSettingsFile();
    // The caller builds file names in the base list folder from it: the item name followed by
    // .Encre, .ini or .bmp.
    return program.GetItemName();
  }

  StartMenuFolders folders_;
};

TEST_F(ProgramsX11Test, AParentAddsStartMenuProgramsUpToTheLimit) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  for (int n = 0; n < 290; ++n) WriteProgramItem("Programme " + std::to_string(n), n);
  const char* names[] = {"Dessin", "Musique", "Calcul", "Échecs",  "Lecture",      "Puzzle",
                         "Piano",  "Globe",   "Météo",  "Horloge", "Mots croisés", "Sudoku"};
  // Odd numbers go to the user's folder and even ones to the shared one, so both are searched; the
  // ids differ, so none hides another. Each entry lies in the sub-folder jeux.
  for (int n = 0; n < 12; ++n) {
    const std::string icon = "jv-prog-" + std::to_string(n);
    StartMenuFolders::AddEntry(n % 2 ? folders_.User() : folders_.Shared(),
                               "jeux/org.exemple.P" + std::to_string(n) + ".desktop",
                               "Type=Application\nName=Program " + std::to_string(n) +
                                   "\nName[fr]=" + names[n] + "\nExec=prog %U\nIcon=" + icon +
                                   "\n");
    WriteIcon(folders_.Icons() / "32x32" / "apps" / (icon + ".png"),
              QColor::fromHsv(n * 30, 200, 230));
  }
  // Not offered: hidden, and a program that is not installed.
  StartMenuFolders::AddEntry(folders_.Shared(), "cache.desktop",
                             StartMenuFolders::App("Caché", "prog") + "NoDisplay=true\n");
  StartMenuFolders::AddEntry(folders_.Shared(), "absent.desktop",
                             StartMenuFolders::App("Absent", "jv-absent-program"));
  OpenProgramsPage();
  CAdultAppsPage* page = AppsPage();
  ASSERT_EQ(page->Model().Count(), 290);

  QString refusal;
  bool searched = false;
  // Each dialog opens from a click in the one before, so each handler is set up inside the
  // previous one, before that click. The path is Add, instructions, choice of search, search,
  // refusal, then OK once more.
  WhenShown<CAddAppInstructDlg>([&](CAddAppInstructDlg& instructions) {
    ASSERT_TRUE(waitExposed(instructions));
    Click(instructions.DontShowBox());
    WhenShown<CAddAppAuto>([&](CAddAppAuto& choice) {
      ASSERT_TRUE(waitExposed(choice));
      EXPECT_TRUE(choice.AutomaticButton()->isChecked());
      WhenShown<CAddAppAutoSearch>([&](CAddAppAutoSearch& search) {
        // A failed ASSERT leaves only this handler. The guard still ends the wait for `searched`
        // and closes the dialog, which would otherwise stay open and hold up the test.
        auto done = qScopeGuard([&] {
          searched = true;
          QTest::qWait(300);
          if (search.isVisible()) search.reject();
        });
        ASSERT_TRUE(waitExposed(search));
        CAddAppAutoCheckListBox* list = search.CheckList();
        ASSERT_EQ(list->count(), 12);
        // Eleven of twelve rows. They are in title order, with Échecs last because É sorts after
        // the plain letters, so that one stays unchecked.
        for (int row = 0; row < 11; ++row) {
          list->scrollToItem(list->item(row));
          QTest::qWait(50);
          clickAt(list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center()));
          QTest::qWait(50);
          // The click makes the row current; the space bar toggles its check.
          pressKey(kSpaceKey);
        }
        ASSERT_EQ(list->CheckedCount(), 11);
        Shot(QStringLiteral("adults-program-search.png"));
        // Set up before OK is clicked, which brings the refusal: 290 and 11 make 301, one over.
        WhenShown<QMessageBox>([&](QMessageBox& box) {
          refusal = box.text();
          Click(box.button(QMessageBox::Ok));
        });
        Click(ButtonNamed(search, QStringLiteral("OK")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !refusal.isEmpty(); }, 5000));
        QTest::qWait(200);
        // The refusal leaves the dialog open with its checks, so the choice can be corrected.
        ASSERT_TRUE(search.isVisible());
        // "Musique" unchecked: ten fit.
        const QListWidgetItem* music =
            list->findItems(QStringLiteral("Musique"), Qt::MatchExactly)[0];
        clickAt(list->viewport()->mapToGlobal(list->visualItemRect(music).center()));
        QTest::qWait(50);
        pressKey(kSpaceKey);
        ASSERT_EQ(list->CheckedCount(), 10);
        Click(ButtonNamed(search, QStringLiteral("OK")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !search.isVisible(); }, 10000));
      });
      Click(ButtonNamed(choice, QStringLiteral("OK")));
    });
    Click(instructions.ContinueButton());
  });
  Click(page->AddButton());
  // `searched` is set at the end of the innermost handler, also when it failed, so a success here
  // says only that the search dialog was reached.
  ASSERT_TRUE(QTest::qWaitFor([&] { return searched; }, 60000));
  QTest::qWait(300);

  EXPECT_EQ(refusal, QStringLiteral("En ajoutant ces applications, vous aurez 1 applications en "
                                    "trop par rapport au maximum autorisé dans Joyvale."));
  EXPECT_EQ(page->Model().Count(), 300);
  EXPECT_FALSE(page->AddButton()->isEnabled());
  EXPECT_EQ(app_.GetDeskItemList()->CountApps(), 300);
  EXPECT_TRUE(fs::exists(GetBaseListFolder() + "/Raccourci vers Calcul.Encre"));
  EXPECT_TRUE(fs::exists(GetBaseListFolder() + "/Raccourci vers Mots croisés.ini"));
  // Unchecked: the last row, and the one the parent took back.
  EXPECT_FALSE(fs::exists(GetBaseListFolder() + "/Raccourci vers Échecs.Encre"));
  EXPECT_FALSE(fs::exists(GetBaseListFolder() + "/Raccourci vers Musique.Encre"));
  // Starts at 1, so only a stored 0 can pass.
  int shown = 1;
  ReadSettingInt(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_SHOW_ADD_APP_INSTRUCT), &shown, 1);
  EXPECT_EQ(shown, 0);
}

TEST_F(ProgramsX11Test, AParentAddsChangesStartsAndRemovesPrograms) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  // No instructions this time, and the choice opens with the manual way checked.
  SetGeneral(IDS_SHOW_ADD_APP_INSTRUCT, 0);
  SetGeneral(IDS_AUTO_ADD_APP, 0);
  StartMenuFolders::AddEntry(folders_.User(), "org.exemple.Tux.desktop",
                             "Type=Application\nName=Tux Paint\nName[fr]=Dessin de Tux\n"
                             "Exec=prog\nIcon=jv-tux\n");
  WriteIcon(folders_.Icons() / "32x32" / "apps" / "jv-tux.png", QColor(60, 120, 220));
  const fs::path marker = root_.base() / "lance";
  // The script only makes the marker file, whose existence later shows that the program was really
  // started.
  const std::string launcher = AddScriptProgram("Lanceur", "touch '" + marker.string() + "'\n", 0);
  // Album has a picture of its own; Partage and Lanceur name the same picture.
  const std::string album = AddScriptProgram("Album", "", 1);
  const std::string shared = AddScriptProgram("Partage", "", 2);
  // A picture the parent imported from: it lies outside the base list.
  const std::string common = (root_.base() / "Images" / "Commun.bmp").string();
  fs::create_directories(root_.base() / "Images");
  const std::string own = GetBaseListFolder() + "/" + album + ".bmp";
  {
    CImage picture(CJVShortcut::kFirstPicture + 3, QStringLiteral("Joyvale"));
    ASSERT_TRUE(picture.IsLoaded());
    picture.SaveFile(QString::fromStdString(common));
    picture.SaveFile(QString::fromStdString(own));
  }
  for (const std::string& name : {launcher, album, shared}) WriteItemIniInt(name, "IconID", -1);
  WriteItemIniString(album, "IconPath", own);
  WriteItemIniString(shared, "IconPath", common);
  WriteItemIniString(launcher, "IconPath", common);
  const std::string horloge = (root_.base() / "Horloge.sh").string();
  const std::string globe = (root_.base() / "Globe.sh").string();
  for (const std::string& file : {horloge, globe}) {
    WriteFile(file, "#!/bin/sh\n");
    fs::permissions(file, fs::perms::owner_all);
  }
  OpenProgramsPage();
  CAdultAppsPage* page = AppsPage();
  // Sorted by title; the stored orders would give Lanceur, Album, Partage.
  EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Album", "Lanceur", "Partage"}));

  // The file dialog, on the Start menu.
  bool chosen = false;
  WhenShown<CAddAppAuto>([&](CAddAppAuto& choice) {
    ASSERT_TRUE(waitExposed(choice));
    EXPECT_TRUE(choice.ManualButton()->isChecked());
    WhenShown<QFileDialog>([&](QFileDialog& files) {
      chosen = true;
      // The dialog normally closes by itself after the typed name. If it is still open after half
      // a second, it is captured and rejected, so the test fails instead of hanging.
      auto done = qScopeGuard([&] {
        QTest::qWait(500);
        if (files.isVisible()) {
          Shot(QStringLiteral("debug-files.png"));
          files.reject();
        }
      });
      ASSERT_TRUE(waitExposed(files));
      QTest::qWait(300);
      // Only the file name is typed, so it is found only if the dialog opened on the user's
      // application folder; the line break confirms.
      typeText(QStringLiteral("org.exemple.Tux.desktop\n"));
    });
    Click(ButtonNamed(choice, QStringLiteral("OK")));
  });
  Click(page->AddButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(QStringLiteral("Dessin de Tux")) >= 0; }, 20000))
      << chosen;

  // Two program files dropped on the list.
  FileDragSource source({QString::fromStdString(horloge), QString::fromStdString(globe)});
  // The label is 120 by 60, so it sits about 10 pixels inside the lower right corner of the main
  // window, away from the drop point near the top of the list.
  source.move(main_->geometry().right() - 130, main_->geometry().bottom() - 70);
  source.show();
  ASSERT_TRUE(waitExposed(source));
  source.raise();
  QTest::qWait(200);
  CAdultListCtrl* list = page->List();
  const QPoint from = source.mapToGlobal(source.rect().center());
  const QPoint to = list->viewport()->mapToGlobal(QPoint(list->viewport()->width() / 2, 60));
  // The drag runs its own loop once the button goes down: the pointer moves on from timers.
  movePointer(from);
  QTest::qWait(100);
  // The last two points lie in the list, so it sees the pointer move over it before the release.
  const QPoint path[] = {from + QPoint(-10, -10), from + QPoint(-30, -20), (from + to) / 2,
                         to + QPoint(5, 5), to};
  int step = 0;
  // Moves at 200, 300, 400, 500 and 600 ms; `step` ends at 5, so the release comes at 900 ms,
  // after the last move.
  for (QPoint point : path) QTimer::singleShot(200 + 100 * step++, [point] { movePointer(point); });
  QTimer::singleShot(400 + 100 * step, [] { pressLeftButton(false); });
  pressLeftButton(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(QStringLiteral("Globe")) >= 0; }, 10000));
  source.hide();
  EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Album", "Dessin de Tux", "Globe", "Horloge",
                                                   "Lanceur", "Partage"}));

  // Globe renamed: its row moves to the end.
  ClickRow(QStringLiteral("Globe"));
  bool edited = false;
  WhenShown<CAppSetDlg>([&](CAppSetDlg& settings) {
    edited = true;
    ASSERT_TRUE(waitExposed(settings));
    Click(settings.TitleEdit());
    pressKey(kEndKey);
    // Five for the letters of Globe, going back from where the End key put the cursor.
    for (int n = 0; n < 5; ++n) pressKey(kBackSpaceKey);
    typeText(QStringLiteral("Voyage autour du monde"));
    // The window title follows the typing, before OK is pressed.
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("Paramètres - Voyage autour du monde"));
    Click(ButtonNamed(settings, QStringLiteral("OK")));
  });
  Click(page->SettingsButton());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return RowOf(QStringLiteral("Voyage autour du monde")) >= 0; }, 10000))
      << edited;
  EXPECT_EQ(RowTitles().back(), "Voyage autour du monde");
  // Three made at the start, one from the file dialog and two dropped; the new title changes an
  // item and adds none.
  EXPECT_EQ(StoredItemTitles().size(), 6u);

  // "Lancer" starts the program.
  ClickRow(QStringLiteral("Lanceur"));
  ASSERT_TRUE(page->LaunchButton()->isEnabled());
  Click(page->LaunchButton());
  // The program runs as a process of its own, so its file may appear a little later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(marker); }, 10000));
  Shot(QStringLiteral("adults-programs.png"));

  // Album and Partage removed together.
  ClickRow(QStringLiteral("Album"));
  ClickRow(QStringLiteral("Partage"), true);
  // Settings belong to one program, so two selected rows disable the button.
  EXPECT_FALSE(page->SettingsButton()->isEnabled());
  QString question;
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    question = box.text();
    Click(box.button(QMessageBox::Ok));
  });
  Click(page->RemoveButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->Model().Count() == 4; }, 10000));
  EXPECT_EQ(question, QStringLiteral("Êtes-vous sûr de vouloir supprimer ces 2 applications ? "
                                     "Cette suppression affectera tous les utilisateurs."));
  EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Dessin de Tux", "Horloge", "Lanceur",
                                                   "Voyage autour du monde"}));
  for (const std::string& name : {album, shared}) {
    EXPECT_FALSE(fs::exists(GetBaseListFolder() + "/" + name + ".Encre")) << name;
    EXPECT_FALSE(fs::exists(GetBaseListFolder() + "/" + name + ".ini")) << name;
  }
  // Album's picture goes with it. Commun.bmp stays: Lanceur still names it, and it lies outside
  // the base list.
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(common));
  EXPECT_EQ(StoredItemTitles().size(), 4u);
}

}  // namespace
}  // namespace jv::test
