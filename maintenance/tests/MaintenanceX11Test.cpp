// The two maintenance windows on the test X server, used as a parent would: the uninstaller
// front end with shortcuts to keep, and the converter through an upgrade whose questions the
// test answers. Screenshots build/screenshots/jvuninst.png and build/screenshots/jvconv.png.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <utility>

#include "ConversionFixture.h"
#include "ConverterWindow.h"
#include "UninstallSteps.h"
#include "UninstallerWindow.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

// Makes the folder first, because saving a picture does not create it.
QString ScreenshotPath(const QString& name) {
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  return QStringLiteral(JV_BUILD_DIR "/screenshots/") + name;
}

// Handles events while it polls, so windows, timers and clicks go on working. The condition is
// asked once more after the time is up, so a change in the last slice still counts; `done` is
// called many times and should change nothing itself.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

// A widget has no window handle until its native window is made, hence the null check. The further
// 200 ms give the window time to paint and settle before clicks or a picture.
bool WaitExposed(QWidget& widget) {
  const bool exposed =
      WaitFor([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); });
  QTest::qWait(200);
  return exposed;
}

TEST(MaintenanceX11Test, UninstallerKeepsTheChosenShortcuts) {
  TestRoot root;
  RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale Surfkeep",
                                         "Install Path", (root.root() / "JVC").string() + "/");
  const fs::path list = root.root() / "Enfants" / "Liste de base" / "Applications et sites Web";
  // Shortcuts of the earlier edition beside the desk's own item files.
  const std::pair<const char*, const char*> shortcuts[] = {
      {"Paint", ".lnk"}, {"Chess", ".lnk"}, {"Atlas du monde", ".Encre"}, {"Musique", ".Encre"}};
  for (const auto& [name, extension] : shortcuts) {
    WriteFile(list / (std::string(name) + extension),
              std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=true\n");
  }
  WriteFile(root.root() / "Enfants" / "Léa_" / "kid.ini", "[Joyvale]\n");
  // The stand-in records how it was started.
  const fs::path args = root.root() / "uninstaller-args";
  WriteFile(root.root() / "Windows" / "IsUninst",
            "#!/bin/sh\necho \"$@\" > '" + args.string() + "'\n");
  // Without the execute permission the script could not be started as a program.
  fs::permissions(root.root() / "Windows" / "IsUninst", fs::perms::owner_all);
  WriteFile(root.root() / "Uninst.isu", "# Joyvale uninstall log\n");

  bool ended = false;
  // The shortcut list is read here, before the window is shown, so the files must already be in
  // place.
  UninstallerWindow window((root.root()).string() + "/", ScanShortcutFolder(list.string()),
                           [&] { ended = true; });
  window.show();
  ASSERT_TRUE(WaitExposed(window));
  QStandardItemModel* items = window.Items();
  ASSERT_EQ(items->rowCount(), 4);
  QStringList captions;
  for (int row = 0; row < items->rowCount(); ++row) captions << items->item(row)->text();
  // Sorted by caption, each caption the whole name.
  EXPECT_EQ(captions, QStringList({"Atlas du monde", "Chess", "Musique", "Paint"}));
  EXPECT_EQ(window.CurrentView(), UninstallerWindow::View::List);
  // The window opens in List view and four clicks go once round, back to List.
  const UninstallerWindow::View cycle[] = {
      UninstallerWindow::View::Details, UninstallerWindow::View::LargeIcons,
      UninstallerWindow::View::SmallIcons, UninstallerWindow::View::List};
  for (const auto view : cycle) {
    QTest::mouseClick(window.ViewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(window.CurrentView(), view);
  }
  // Adds one for each fully checked row, as a true comparison counts as 1.
  const auto checkedCount = [&] {
    int n = 0;
    for (int row = 0; row < items->rowCount(); ++row)
      n += items->item(row)->checkState() == Qt::Checked;
    return n;
  };
  EXPECT_EQ(checkedCount(), 4);
  QTest::mouseClick(window.SelectNoneButton(), Qt::LeftButton);
  EXPECT_EQ(checkedCount(), 0);
  QTest::mouseClick(window.SelectAllButton(), Qt::LeftButton);
  // Rows follow the sorted captions, so row 1 is the second of them.
  items->item(1)->setCheckState(Qt::Unchecked);  // "Chess"
  for (int click = 0; click < 2; ++click) {      // details, then large icons
    QTest::mouseClick(window.ViewButton(), Qt::LeftButton, {}, QPoint(8, 8));
  }
  EXPECT_EQ(window.CurrentView(), UninstallerWindow::View::LargeIcons);
  // The backslash parts a group from its subgroup: "Jeux\Enfants" becomes the folder Jeux/Enfants
  // under the applications folder.
  window.GroupBox()->setCurrentText("Jeux\\Enfants");
  QTest::qWait(300);
  window.grab().save(ScreenshotPath("jvuninst.png"));

  QTest::mouseClick(window.GoButton(), Qt::LeftButton);
  // The end callback has already run when the click returns, so no waiting is needed here.
  EXPECT_TRUE(ended);
  const fs::path group = root.base() / "data" / "applications" / "Jeux" / "Enfants";
  EXPECT_TRUE(fs::exists(group / "Paint.desktop"));
  EXPECT_TRUE(fs::exists(group / "Atlas du monde.desktop"));
  EXPECT_FALSE(fs::exists(group / "Chess.desktop"));
  EXPECT_FALSE(fs::exists(root.root() / "Enfants"));
  // The uninstaller runs as a process of its own. Its shell creates the output file before echo
  // fills it, so existence alone would not do and the size is tested too.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(args) && fs::file_size(args) > 0; }));
  EXPECT_EQ(ReadFile(args), "-a -f" + root.root().string() + "/Uninst.isu\n");
}

// The window is started and shown, and the timer answers its message boxes from inside their event
// loops. The run is over when three boxes have been answered and the window has closed itself;
// then the box texts, the new children and programs and the removal of the old file are checked.
TEST(MaintenanceX11Test, ConverterRunsAnUpgradeWithTheQuestionsAnswered) {
  TestRoot root;
  EarlierEdition old(root);
  old.WriteStandardApps();
  // The \xE9 byte is é in Windows-1252. The literal is broken after it because the next letter,
  // "a", is also a hexadecimal digit and would be read into the escape.
  old.Write("kids.ini",
            "[Kids]\r\nTotalKids=2\r\n[Jv1]\r\nFirstName=L\xE9"
            "a\r\nPassword=x\r\n"
            "PasswordEnabled=1\r\n[Jv2]\r\nFirstName=Tom\r\nLastName=Lee\r\n");
  old.Write("Joyvale.ini", "[Settings]\r\n");
  RegistryStore& store = RegistryStore::forDataRoot();
  store.setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale Hearthline\\1.5", "Install Path",
                  Win(old.Folder()));
  store.setString(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version", "6.4");

  ConverterWindow window((root.root() / "JVC").string(), "");
  ASSERT_TRUE(window.Start());
  std::vector<QString> boxes;
  QTimer answerer;
  answerer.setInterval(100);
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    boxes.push_back(box->text());
    // The count already includes the box now showing, so 3 means the third one is still open and
    // both it and the window behind can be pictured.
    if (boxes.size() == 3) {  // the removal question, once the conversion is done
      QTest::qWait(300);
      window.grab().save(ScreenshotPath("jvconv.png"));
      box->grab().save(ScreenshotPath("jvconv-question.png"));
    }
    // A box without a Yes button is a plain message and is closed with OK.
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    QTest::mouseClick(yes ? yes : box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  answerer.start();
  window.show();
  // Waits up to 30 seconds instead of the usual 10, since the whole conversion runs in this time.
  EXPECT_TRUE(WaitFor([&] { return boxes.size() >= 3 && !window.isVisible(); }, 30000));
  // Also fails on a fourth box, and guards the indexes below.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[0].startsWith("A previous verision of Joyvale has been detected"));
  EXPECT_TRUE(boxes[1].startsWith("A password has been detected for Léa "));
  EXPECT_TRUE(boxes[2].startsWith("Your applications and kids have been imported."));
  // A child's folder is the first name, "_" and the last name. Léa has no last name, so hers ends
  // in the underscore, while Tom Lee gets "Tom_Lee".
  EXPECT_TRUE(fs::exists(old.Children() / "Léa_" / "kid.ini"));
  EXPECT_TRUE(fs::exists(old.Children() / "Tom_Lee" / "kid.ini"));
  EXPECT_TRUE(fs::exists(old.BaseList() / "Paint.Encre"));
  // Yes to the removal question takes the earlier edition's own file away.
  EXPECT_FALSE(fs::exists(old.Folder() / "Joyvale.ini"));
}

}  // namespace
}  // namespace jv::maint
