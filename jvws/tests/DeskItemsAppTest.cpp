// The application object's desk-item list: made once on first use (also before the family),
// handed to the children's records and the site database, made again on a reload, and
// forgotten by them when the desk ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "CJVShortcut.h"
#include "CJoyvaleApp.h"
#include "CShellLinkObject.h"
#include "CSiteDatabase.h"
#include "DeskFixture.h"
#include "DeskItemLookup.h"
#include "MessageReport.h"
#include "SettingsFolders.h"

namespace jv {
namespace {

class DeskItemsAppTest : public test::DeskFixture {
 protected:
  DeskItemsAppTest() {
    previous_ = SetMessageReporter([](const std::string&) {});
  }
  ~DeskItemsAppTest() override {
    TheSiteDatabase().Close();
    SetMessageReporter(previous_);
  }
  static void Program(const std::string& name) {
    const std::string base = GetBaseListFolder();
    std::filesystem::create_directories(base);
    CShellLinkObject::CreateShortcut("/usr/bin/jeu", base + "/" + name + ".Encre", "");
    test::WriteFile(base + "/" + name + ".ini", "[Joyvale]\nFullPath=/usr/bin/jeu\n");
  }

  MessageReporter previous_;
};

TEST_F(DeskItemsAppTest, ListIsMadeOnceAndAgainOnAReload) {
  Program("Raccourci vers Dessin");
  {
    CJoyvaleApp desk(platform_);
    // The family is read with the desk items at hand.
    desk.GetKidList();
    const DeskItemLookup* lookup = GetDeskItemLookup();
    CJVShortcutList* items = desk.GetDeskItemList();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(lookup, items);
    ASSERT_EQ(items->GetCount(), 1);
    EXPECT_FALSE(items->GetAt(0)->IsShown());
    desk.ShowAllDeskItems();
    EXPECT_EQ(items->CountShown(), 1);

    Program("Raccourci vers Musique");
    EXPECT_EQ(desk.GetDeskItemList()->GetCount(), 1);
    desk.ReloadDeskItemList();
    EXPECT_EQ(desk.GetDeskItemList()->GetCount(), 2);
    EXPECT_EQ(GetDeskItemLookup(), desk.GetDeskItemList());
    EXPECT_EQ(desk.GetDeskItemList()->CountShown(), 0);
  }
  EXPECT_EQ(GetDeskItemLookup(), nullptr);
}

}  // namespace
}  // namespace jv
