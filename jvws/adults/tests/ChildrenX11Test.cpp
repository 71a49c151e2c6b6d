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
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>

#include "AdultSectionX11Fixture.h"
#include "AdultsX11Input.h"
#include "AskTimeLeft.h"
#include "CAdultKidPage.h"
#include "CAdultListCtrl.h"
#include "CAdultWin.h"
#include "CApp.h"
#include "CBitmapGridWnd.h"
#include "CDDB.h"
#include "CImage.h"
#include "CImportDlg.h"
#include "CJVShortcutCheckListBox.h"
#include "CKidPassDlg.h"
#include "CKidSetLimitAppsPage.h"
#include "CKidSetLimitSitesPage.h"
#include "CKidSetSettingsPage.h"
#include "CKidSetWebSettingsPage.h"
#include "CKidSettingsWin.h"
#include "CSelectKidBitmapGridWnd.h"
#include "CSite.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"
#include "StoredPassword.h"
#include "SystemDeskServices.h"
#include "WhenShown.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

constexpr xcb_keysym_t kBackSpaceKey = 0xff08;
constexpr xcb_keysym_t kEndKey = 0xff57;

// Letters and digits as typed, capitals with Shift held.
void TypeText(const char* text) {
  for (const char* c = text; *c; ++c) {
    const bool capital = *c >= 'A' && *c <= 'Z';
    if (capital) SendKey(kShiftKey, true);
    pressKey(xcb_keysym_t(capital ? *c - 'A' + 'a' : *c));
    if (capital) SendKey(kShiftKey, false);
  }
  QTest::qWait(100);
}

class ChildrenX11Test : public AdultSectionX11Fixture {
 protected:
  ChildrenX11Test() {
    // The children's pictures come from the icon editor's library.
    fs::create_symlink(JV_INSTALL_DIR "/libJVIcnEdt.so", install() / "libJVIcnEdt.so");
  }

  // A program and a site made as the adults' pages make them.
  void AddProgram(const std::string& title, int order) {
    const std::string target = (root_.base() / (title + ".sh")).string();
    WriteFile(target, "#!/bin/sh\n");
    fs::permissions(target, fs::perms::owner_all);
    fs::create_directories(GetBaseListFolder());
    CApp app;
    ASSERT_TRUE(app.InitFromPath(target, false, true));
    app.SetTitle(title, true);
    app.SetOrder(order);
    app.WriteSettingsFile();
  }
  static void AddSite(const std::string& url, const std::string& title, int order) {
    CSite site;
    site.SetUrl(url);
    site.SetTitle(title, true);
    site.SetOrder(order);
    ASSERT_TRUE(site.CreateItem({}));
  }
  CAdultKidPage* KidPage() const { return Page<CAdultKidPage>(); }
};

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
  bool asked = false;
  WhenShown<CKidPassDlg>([&asked](CKidPassDlg& dialog) {
    asked = true;
    ASSERT_TRUE(waitExposed(dialog));
    Click(dialog.GetField());
    TypeText("SOLEIL");
    pressKey(kReturnKey);
  });
  CSelectKidBitmapGridWnd* grid = selection->Grid();
  clickAt(grid->mapToGlobal(grid->CellRects().at(1).center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return main_->DeskWin() != nullptr; }, 15000));
  EXPECT_TRUE(asked);
  CDeskWin* desk = main_->DeskWin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return desk->isVisible(); }, 5000));
  Shot(QStringLiteral("child-desk-after-settings.png"));

  CKid* lucie = app_.GetSelectedKid();
  ASSERT_NE(lucie, nullptr);
  EXPECT_EQ(lucie->GetFullName(), "Lucie Durand");
  // Exactly the program and the site left shown.
  std::vector<std::string> shown;
  CJVShortcutList* items = app_.GetDeskItemList();
  for (int i = 0; i < items->GetCount(); ++i) {
    if (items->GetAt(i)->IsShown()) shown.push_back(items->GetAt(i)->GetTitle());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Dessin", "Exemple"}));
  EXPECT_EQ(desk->ShelfList(CDeskWin::kTop).size() + desk->ShelfList(CDeskWin::kMiddle).size() +
                desk->ShelfList(CDeskWin::kBottom).size(),
            2);
  EXPECT_EQ(AskTimeLeft(), 1800u);

  const SitedbHandle db = TheSiteDatabase().GetHandle();
  const SitedbUserHandle user = SitedbOpenUser(db, uint32_t(lucie->m_userId));
  SiteData data;
  EXPECT_EQ(SitedbIsAllowed(db, user, "http://www.autre.fr/", &data, 0), 0);
  EXPECT_NE(SitedbIsAllowed(db, user, "http://www.exemple.fr/", &data, 0), 0);
  SitedbCloseUser(db, user);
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
