// Fixture of the tests that take a parent through the adults' section on the test X server and
// then a child to its desk, with the shipped themes and accessory libraries: programs and sites
// made as the adults' pages make them, a child's way in with its password, what its desk shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "AdultSectionDriver.h"
#include "AdultsX11Input.h"
#include "CAdultKidPage.h"
#include "CApp.h"
#include "CJVShortcutList.h"
#include "CKidPassDlg.h"
#include "CSelectKidBitmapGridWnd.h"
#include "CSite.h"
#include "DeskAccessoriesFixture.h"
#include "SiteQueries.h"
#include "WhenShown.h"

namespace jv::test {

class AdultsX11Test : public AdultSectionDriver<DeskAccessoriesTest> {
 protected:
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
  CAdultKidPage* KidPage() const { return Page<CAdultKidPage>(); }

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
};

}  // namespace jv::test
