// The children page as a parent uses it, on the test X server, through the program's real
// desk services: a child added with names, a picture from the chooser, a password, a
// 30-minute web limit and one of two programs and one of two sites hidden; then the
// children's section, where the child picks its picture, types its password in capitals and
// gets a desk with exactly what was left shown, a web time of 1800 seconds over the IPC
// channel and a site database that refuses the hidden site. Clicked and typed through XTest.
// Screenshots adults-child-settings.png, adults-children.png, child-desk-after-settings.png.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>

#include "AdultsX11Fixture.h"
#include "AskTimeLeft.h"
#include "CAdultKidPage.h"
#include "CAdultListCtrl.h"
#include "CBitmapGridWnd.h"
#include "CImage.h"
#include "CImportDlg.h"
#include "CJVShortcutCheckListBox.h"
#include "CKidSetLimitAppsPage.h"
#include "CKidSetLimitSitesPage.h"
#include "CKidSetSettingsPage.h"
#include "CKidSetWebSettingsPage.h"
#include "CKidSettingsWin.h"
#include "StoredPassword.h"
#include "WhenShown.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

class ChildrenX11Test : public AdultsX11Test {};

// What the parent does in the child settings window, while it runs modally.
void EnterChild(CKidSettingsWin& sheet) {
  ASSERT_TRUE(waitExposed(sheet));
  CKidSetSettingsPage* general = sheet.GeneralPage();
  Click(general->FirstNameEdit());
  TypeText("Lucie");
  Click(general->LastNameEdit());
  TypeText("Durand");
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Ajout - Lucie Durand"));

  // A picture from the chooser: the sixth of its first page.
  const CImage before(general->GetPicture(), nullptr);
  bool chosen = false;
  ChooseStockPictureWhenShown(5, &chosen);
  Click(general->PictureButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }, 10000));
  QTest::qWait(200);
  EXPECT_NE(general->GetPicture()->Bitmap(), before.Bitmap());

  Click(general->PasswordCheck());
  EXPECT_TRUE(general->PasswordEdit()->hasFocus());
  TypeText("soleil");
  Shot(QStringLiteral("adults-child-settings.png"));

  ClickTab(sheet.Tabs(), sheet.WebPage());
  Click(sheet.WebPage()->LimitCheck());
  QSpinBox* minutes = sheet.WebPage()->MinutesBox();
  Click(minutes);
  pressKey(kEndKey);
  for (int n = 0; n < 3; ++n) pressKey(kBackSpaceKey);
  TypeText("30");
  EXPECT_EQ(minutes->text(), QStringLiteral("30"));

  ClickTab(sheet.Tabs(), sheet.AppsPage());
  ClickRow(sheet.AppsPage()->CheckList(), QStringLiteral("Musique"));
  EXPECT_EQ(sheet.AppsPage()->HideButton()->text(), QStringLiteral("Masquer"));
  Click(sheet.AppsPage()->HideButton());
  ClickTab(sheet.Tabs(), sheet.SitesPage());
  ClickRow(sheet.SitesPage()->CheckList(), QStringLiteral("Autre"));
  Click(sheet.SitesPage()->HideButton());
  EXPECT_EQ(sheet.OkButton()->text(), QStringLiteral("Terminer"));
  Click(sheet.OkButton());
}

TEST_F(ChildrenX11Test, AParentAddsAChildWhoseDeskShowsWhatWasLeftShown) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  platform_.screen = {screen.width(), screen.height()};
  AddProgram("Dessin", 0);
  AddProgram("Musique", 1);
  AddSite("http://www.exemple.fr/", "Exemple", 2);
  AddSite("http://www.autre.fr/", "Autre", 3);
  OpenSection();

  CAdultKidPage* page = KidPage();
  bool entered = false;
  WhenShown<CKidSettingsWin>([&entered](CKidSettingsWin& sheet) {
    auto done = qScopeGuard([&] {
      entered = true;
      QTest::qWait(300);
      if (sheet.isVisible()) sheet.reject();
    });
    EnterChild(sheet);
  });
  Click(page->AddButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return entered; }, 60000));
  ASSERT_EQ(page->Model().Count(), 2);
  EXPECT_EQ(page->Model().Row(1).title, QStringLiteral("Lucie Durand"));
  Shot(QStringLiteral("adults-children.png"));

  ReturnToChildren();
  CSelectWin* selection = main_->SelectWin();
  ASSERT_TRUE(waitExposed(*main_));
  QTest::qWait(300);
  EXPECT_EQ(selection->TileCount(), 2);
  // Lucie's tile: her password, typed in capitals.
  CDeskWin* desk = OpenDeskWithPassword(1, "SOLEIL");
  ASSERT_NE(desk, nullptr);
  Shot(QStringLiteral("child-desk-after-settings.png"));

  CKid* lucie = app_.GetSelectedKid();
  ASSERT_NE(lucie, nullptr);
  EXPECT_EQ(lucie->GetFullName(), "Lucie Durand");
  // Exactly the program and the site left shown.
  EXPECT_EQ(ShownItems(), (std::vector<std::string>{"Dessin", "Exemple"}));
  EXPECT_EQ(TileCount(desk), 2u);
  EXPECT_EQ(AskTimeLeft(), 1800u);
  EXPECT_FALSE(UserMayOpen(lucie->m_userId, "http://www.autre.fr/"));
  EXPECT_TRUE(UserMayOpen(lucie->m_userId, "http://www.exemple.fr/"));
  EXPECT_TRUE(fs::exists(GetChildrenFolder() + "Lucie_Durand/KidIcon.bmp"));
}

// Removing one of two children who show the same name, with the page's own button.
TEST_F(ChildrenX11Test, RemovingOneOfTwoNamesakesRemovesThatOne) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  AddKid("Anne Marie");
  AddKid("Anne", [](CKid& kid) { kid.m_lastName = "Marie"; });
  OpenSection();
  CAdultKidPage* page = KidPage();
  CKid* target = nullptr;
  for (CKid* kid : app_.GetKidList()->Kids()) {
    if (kid->m_lastName == "Marie") target = kid;
  }
  ASSERT_NE(target, nullptr);
  const int row = page->FindRowOfKid(target);
  CAdultListCtrl* list = page->List();
  clickAt(list->viewport()->mapToGlobal(list->visualRect(page->Model().index(row)).center()));
  QTest::qWait(200);
  ASSERT_TRUE(page->RemoveButton()->isEnabled());
  WhenShown<QMessageBox>([](QMessageBox& box) { Click(box.button(QMessageBox::Ok)); });
  Click(page->RemoveButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->Model().Count() == 2; }, 5000));
  EXPECT_FALSE(fs::exists(GetChildrenFolder() + "Anne_Marie"));
  EXPECT_TRUE(fs::exists(GetChildrenFolder() + "Anne Marie/kid.ini"));
}

}  // namespace
}  // namespace jv::test
