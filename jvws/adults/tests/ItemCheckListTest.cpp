// The adults' check lists of desk items: which items become rows, the two sort modes, the
// checks kept through a re-sort, and setting the checks of the selection or of every row.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <string>
#include <vector>

#include "CAppCheckListBox.h"
#include "CJVShortcut.h"
#include "CJVShortcutList.h"
#include "CSiteCheckListBox.h"
#include "KidSettingsFixture.h"

namespace jv {
namespace {

class ItemCheckListTest : public test::KidSettingsFixture {
 protected:
  void SetUp() override {
    // Desk order: gamma, Alpha, beta (programs), then the two sites.
    for (const char* title : {"gamma", "Alpha", "beta"}) AddProgram(title);
    AddSite("http://www.exemple.fr/", "Exemple");
    AddSite("http://www.autre.fr/", "Autre");
    items_ = app_.GetDeskItemList();
    ASSERT_EQ(items_->GetCount(), 5);
    // The stored order is the order of creation; make it explicit for the desk order.
    ASSERT_EQ(items_->GetAt(0)->GetTitle(), "gamma");
  }
  static std::vector<std::string> Titles(const CJVShortcutCheckListBox& list) {
    std::vector<std::string> titles;
    for (int row = 0; row < list.count(); ++row)
      titles.push_back(list.item(row)->text().toStdString());
    return titles;
  }
  static std::vector<bool> Checks(const CJVShortcutCheckListBox& list) {
    std::vector<bool> checks;
    for (int row = 0; row < list.count(); ++row) checks.push_back(list.IsRowChecked(row));
    return checks;
  }
  static void Select(CJVShortcutCheckListBox& list, const std::vector<int>& rows) {
    list.clearSelection();
    for (int row : rows) list.item(row)->setSelected(true);
  }

  CJVShortcutList* items_ = nullptr;
};

TEST_F(ItemCheckListTest, EachListShowsItsOwnKindOfItemWithTheShownFlags) {
  items_->GetAt(1)->SetShown(true);  // Alpha
  items_->GetAt(3)->SetShown(true);  // the first site
  CAppCheckListBox programs(items_, nullptr);
  programs.FillBox();
  EXPECT_EQ(Titles(programs), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(Checks(programs), (std::vector<bool>{true, false, false}));
  CSiteCheckListBox sites(items_, nullptr);
  sites.FillBox();
  EXPECT_EQ(Titles(sites), (std::vector<std::string>{"Autre", "Exemple"}));
  EXPECT_EQ(Checks(sites), (std::vector<bool>{false, true}));

  // The checks go back into the items' flags.
  sites.item(0)->setCheckState(Qt::Checked);
  sites.item(1)->setCheckState(Qt::Unchecked);
  sites.ApplyChecks();
  EXPECT_TRUE(items_->GetAt(4)->IsShown());
  EXPECT_FALSE(items_->GetAt(3)->IsShown());
}

TEST_F(ItemCheckListTest, SortModesKeepEveryRowsCheck) {
  CAppCheckListBox list(items_, nullptr);
  list.FillBox();
  list.item(0)->setCheckState(Qt::Checked);  // Alpha
  list.SetSortMode(1);
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"gamma", "Alpha", "beta"}));
  EXPECT_EQ(Checks(list), (std::vector<bool>{false, true, false}));
  list.SetSortMode(0);
  // Titles that differ in case only sort together, without regard to case.
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(Checks(list), (std::vector<bool>{true, false, false}));
}

TEST_F(ItemCheckListTest, CompareItemPutsUnknownItemsFirst) {
  CAppCheckListBox list(items_, nullptr);
  struct Case {
    int mode, a, b, expected;
  };
  const Case cases[] = {
      {0, -1, 7, 0}, {0, 5, 9, 0}, {0, -1, 0, -1}, {0, 0, 5, 1},  // outside the list
      {0, 1, 2, -1}, {0, 0, 1, 1}, {0, 1, 1, 0},                  // "alpha" < "beta" < "gamma"
      {1, 0, 1, -1}, {1, 2, 1, 1}, {1, 2, 2, 0},                  // desk order
  };
  for (const Case& c : cases) {
    list.SetSortMode(c.mode);
    EXPECT_EQ(list.CompareItem(c.a, c.b), c.expected) << c.mode << " " << c.a << " " << c.b;
  }
}

TEST_F(ItemCheckListTest, SetChecksActsOnTheSelectionOrOnEveryRow) {
  for (int i = 0; i < 3; ++i) AddProgram("Jeu " + std::to_string(i));
  app_.ReloadDeskItemList();
  items_ = app_.GetDeskItemList();
  CAppCheckListBox list(items_, nullptr);
  list.FillBox();
  ASSERT_EQ(list.count(), 6);

  Select(list, {1, 3, 4});
  EXPECT_TRUE(list.SetChecks(true));
  EXPECT_EQ(Checks(list), (std::vector<bool>{false, true, false, true, true, false}));
  EXPECT_FALSE(list.SetChecks(true));

  list.clearSelection();
  EXPECT_TRUE(list.SetChecks(true));
  EXPECT_EQ(Checks(list), std::vector<bool>(6, true));
  EXPECT_FALSE(list.SetChecks(true));
  EXPECT_TRUE(list.SetChecks(false));
  EXPECT_EQ(Checks(list), std::vector<bool>(6, false));
}

TEST_F(ItemCheckListTest, OnlyTheAdultsChangesReportAModification) {
  CAppCheckListBox list(items_, nullptr);
  int modified = 0;
  QObject::connect(&list, &CJVShortcutCheckListBox::modified, [&modified] { ++modified; });
  list.FillBox();
  list.RefreshChecks();
  list.SetSortMode(1);
  EXPECT_EQ(modified, 0);
  // A click in the check column (as the keyboard's space) is the adult's change.
  list.item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(modified, 1);
}

}  // namespace
}  // namespace jv
