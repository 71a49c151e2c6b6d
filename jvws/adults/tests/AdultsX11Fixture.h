// Fixture of the tests that take a parent through the adults' section on the test X server and
// then a child to its desk, through the program's real desk services, with the shipped themes
// and accessory libraries: programs and sites made as the adults' pages make them, the
// section opened by its hot key from the selection screen, and the way back.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <string>
#include <vector>

#include "AdultsX11Input.h"
#include "CAdultKidPage.h"
#include "CAdultWin.h"
#include "CApp.h"
#include "CJVShortcutList.h"
#include "CKidPassDlg.h"
#include "CSelectKidBitmapGridWnd.h"
#include "CSite.h"
#include "DeskAccessoriesFixture.h"
#include "SystemDeskServices.h"
#include "WhenShown.h"

namespace jv::test {

class AdultsX11Test : public DeskAccessoriesTest {
 protected:
  AdultsX11Test() : services_(app_, app_.GetDeskFont(), app_.DisplayScale()) {
    SetGeneral(IDS_USE_SETUP_WIZARD, 0);
    TheSiteDatabase().Open();
  }
  ~AdultsX11Test() override { main_.reset(); }

  // A program and a site made as the adults' pages make them.
  void AddProgram(const std::string& title, int order) {
    const std::string target = (root_.base() / (title + ".sh")).string();
    WriteFile(target, "#!/bin/sh\n");
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(GetBaseListFolder());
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
  // The main window on the selection screen, then the adults' section by its hot key (no
  // adults' password is stored: no gate).
  void OpenSection() {
    main_ = std::make_unique<CMainWind>(app_, services_, [this] { ++quits_; });
    PostDeskMessage(main_.get(), WM_SHOWKIDCHOOSER);
    ASSERT_TRUE(waitExposed(*main_));
    main_->activateWindow();
    QTest::qWait(300);
    PressAdultHotKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }, 15000));
    ASSERT_TRUE(waitExposed(*main_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return KidPage()->IsSetUp(); }, 5000));
  }
  CAdultWin* Window() const { return dynamic_cast<CAdultWin*>(main_->Adults()); }
  CAdultKidPage* KidPage() const {
    for (CAdultBasePage* page : Window()->Pages()) {
      if (auto* kids = dynamic_cast<CAdultKidPage*>(page)) return kids;
    }
    return nullptr;
  }
  // "&Retourner à la section Enfants", from the menu bar.
  void ReturnToChildren() {
    QMenuBar* bar = main_->AdultMenu();
    ASSERT_NE(bar, nullptr);
    QAction* file = bar->actions().front();
    clickAt(bar->mapToGlobal(bar->actionGeometry(file).center()));
    QMenu* menu = file->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    QTest::qWait(100);
    QAction* back = menu->actions().front();
    ASSERT_EQ(back->text(), QStringLiteral("&Retourner à la section Enfants"));
    clickAt(menu->mapToGlobal(menu->actionGeometry(back).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_->SelectWin() != nullptr; }, 10000));
  }

  // The selection screen's tile `index`, then the child's password typed as a child types it:
  // the child's desk, once shown; null when it did not come.
  CDeskWin* OpenDeskWithPassword(int index, const char* password) {
    bool asked = false;
    WhenShown<CKidPassDlg>([&asked, password](CKidPassDlg& dialog) {
      asked = true;
      ASSERT_TRUE(waitExposed(dialog));
      Click(dialog.GetField());
      TypeText(password);
      pressKey(kReturnKey);
    });
    CSelectKidBitmapGridWnd* grid = main_->SelectWin()->Grid();
    clickAt(grid->mapToGlobal(grid->CellRects().at(index).center()));
    if (!QTest::qWaitFor([&] { return main_->DeskWin() != nullptr; }, 20000)) return nullptr;
    EXPECT_TRUE(asked) << "no password was asked";
    CDeskWin* desk = main_->DeskWin();
    return QTest::qWaitFor([&] { return desk->isVisible(); }, 5000) ? desk : nullptr;
  }
  // The titles of the desk items shown to the selected child, and their tiles on the desk.
  std::vector<std::string> ShownItems() {
    std::vector<std::string> shown;
    CJVShortcutList* items = app_.GetDeskItemList();
    for (int i = 0; i < items->GetCount(); ++i) {
      if (items->GetAt(i)->IsShown()) shown.push_back(items->GetAt(i)->GetTitle());
    }
    return shown;
  }
  static size_t TileCount(CDeskWin* desk) {
    return desk->ShelfList(CDeskWin::kTop).size() + desk->ShelfList(CDeskWin::kMiddle).size() +
           desk->ShelfList(CDeskWin::kBottom).size();
  }
  // Whether the site database lets `kid` visit `url`.
  static bool IsAllowed(const CKid& kid, const char* url) {
    const SitedbHandle db = TheSiteDatabase().GetHandle();
    const SitedbUserHandle user = SitedbOpenUser(db, uint32_t(kid.m_userId));
    SiteData data;
    const int allowed = SitedbIsAllowed(db, user, url, &data, 0);
    SitedbCloseUser(db, user);
    return allowed != 0;
  }

  // The program's own services: its sounds are heard, its programs start.
  SystemDeskServices services_;
};

}  // namespace jv::test
