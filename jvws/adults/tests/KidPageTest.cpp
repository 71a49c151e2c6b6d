// The children page offscreen: the order of its rows, its buttons for each selection, rows
// that keep their own child, removing, and the family's limit of 100 children.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "CAdultKidPage.h"
#include "CAdultListCtrl.h"
#include "CKidSetSettingsPage.h"
#include "CKidSettingsWin.h"
#include "KidSettingsFixture.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

// Works the children page against a real family on disk. Children are written and the family list
// dropped before the page is built, so the page and FindKid then read the same list and a row can
// be checked by comparing CKid pointers. Tests select rows by child, press a button's handler, and
// look at the row titles, the buttons, the folders and the family list. A dialog opened by a
// handler runs inside that call, so its answer has to be arranged beforehand.
class KidPageTest : public test::KidSettingsFixture {
 protected:
  // The page as its tab first shows it.
  std::unique_ptr<CAdultKidPage> ShownPage() {
    auto page = std::make_unique<CAdultKidPage>(app_);
    page->show();
    return page;
  }
  static QStringList Titles(const CAdultKidPage& page) {
    QStringList titles;
    for (int row = 0; row < page.Model().Count(); ++row) titles << page.Model().Row(row).title;
    return titles;
  }
  static void Select(CAdultKidPage& page, const std::vector<int>& rows) {
    QItemSelectionModel* selection = page.List()->selectionModel();
    selection->clearSelection();
    // The Select flag adds to what is selected, which is why the selection is cleared first. An
    // empty list of rows therefore leaves nothing selected.
    for (int row : rows) selection->select(page.Model().index(row), QItemSelectionModel::Select);
  }
  int RowOf(const CAdultKidPage& page, const std::string& first, const std::string& last = {}) {
    // Goes by the child's exact names, not by the row's title, because two children may show the
    // same title.
    return page.FindRowOfKid(FindKid(first, last));
  }
};

TEST_F(KidPageTest, CompareKidsPutsTheGuestFirstAndTheOthersByName) {
  struct Case {
    const char* firstA;
    const char* firstB;
    int expected;
  };
  // By letters alone "Anne" would come before "Invité", so -1 for that pair shows the guest's
  // rule. Case is ignored: in byte order 'a' (97) would follow 'B' (66), yet "anne" precedes
  // "Bernard". The results are compared exactly, so they must be -1, 0 or 1.
  const Case cases[] = {
      {"Invité", "Anne", -1},  {"Anne", "Invité", 1},  {"INVITÉ", "Anne", -1},
      {"anne", "Bernard", -1}, {"bernard", "Anne", 1}, {"Zoé", "zoé", 0},
  };
  for (const Case& c : cases) {
    CKid a(nullptr);
    CKid b(nullptr);
    a.m_firstName = c.firstA;
    b.m_firstName = c.firstB;
    EXPECT_EQ(CAdultKidPage::CompareKids(a, b), c.expected) << c.firstA << " " << c.firstB;
  }
}

TEST_F(KidPageTest, RowsShowTheGuestFirstThenTheChildrenInNameOrder) {
  AddKid("paul");
  AddKid("Anne", "Martin");
  AddKid("Zoé");
  auto page = ShownPage();
  // No test adds the guest; the family has it from the start. "paul" stands before "Zoé" because
  // case is ignored, while byte order would put 'Z' (90) before 'p' (112).
  EXPECT_EQ(Titles(*page), (QStringList{"Invité", "Anne Martin", "paul", "Zoé"}));
  EXPECT_TRUE(page->AddButton()->isEnabled());
  EXPECT_FALSE(page->RemoveButton()->isEnabled());
  EXPECT_FALSE(page->SettingsButton()->isEnabled());
}

TEST_F(KidPageTest, ButtonsFollowTheSelection) {
  AddKid("Anne");
  AddKid("Paul");
  auto page = ShownPage();
  const int guest = RowOf(*page, "Invité");
  const int anne = RowOf(*page, "Anne");
  const int paul = RowOf(*page, "Paul");
  struct Case {
    const char* name;
    std::vector<int> rows;
    bool remove, settings;
  };
  // Removing needs at least one child and no guest in the selection; settings need exactly one
  // row, guest or child. The empty case must stay last, as the check after the loop relies on the
  // selection it leaves.
  const Case cases[] = {
      {"the guest", {guest}, false, true},
      {"one child", {anne}, true, true},
      {"two children", {anne, paul}, true, false},
      {"the guest and a child", {guest, paul}, false, false},
      {"nothing", {}, false, false},
  };
  for (const Case& c : cases) {
    Select(*page, c.rows);
    EXPECT_EQ(page->RemoveButton()->isEnabled(), c.remove) << c.name;
    EXPECT_EQ(page->SettingsButton()->isEnabled(), c.settings) << c.name;
  }
  // An empty selection clears the current child.
  EXPECT_EQ(app_.GetSelectedKid(), nullptr);
}

TEST_F(KidPageTest, RemovingOneOfTwoChildrenWhoShowTheSameNameRemovesThatOne) {
  AddKid("Anne Marie");
  // Both children are titled "Anne Marie", but their folders differ: "Anne Marie" for the single
  // first name, "Anne_Marie" where an underscore joins first and last name.
  AddKid("Anne", "Marie");
  auto page = ShownPage();
  EXPECT_EQ(Titles(*page), (QStringList{"Invité", "Anne Marie", "Anne Marie"}));
  // Removing "Anne" "Marie" leaves the child named "Anne Marie" alone, folder and all.
  Select(*page, {RowOf(*page, "Anne", "Marie")});
  AnswerNextMessage(QMessageBox::Ok);
  page->OnRemove();
  EXPECT_EQ(messages_, std::vector<std::string>{"Êtes-vous sûr de vouloir supprimer Anne Marie ?"});
  EXPECT_FALSE(fs::exists(GetChildrenFolder() + "Anne_Marie"));
  EXPECT_TRUE(fs::exists(GetChildrenFolder() + "Anne Marie/kid.ini"));
  EXPECT_EQ(FindKid("Anne", "Marie"), nullptr);
  ASSERT_NE(FindKid("Anne Marie"), nullptr);
  EXPECT_EQ(page->Model().Count(), 2);
  // The titles are equal, so just the pointer can tell that the row left is the right child.
  EXPECT_EQ(page->FindKidForRow(1), FindKid("Anne Marie"));
}

TEST_F(KidPageTest, RemovingSeveralChildrenAsksOnceAndCancelKeepsThem) {
  AddKid("Anne");
  AddKid("Paul");
  AddKid("Zoé");
  auto page = ShownPage();
  // These are rows 1 and 3, with Paul between them. Taking out Anne first would move Zoé to row 2,
  // so removal must not go by stale row numbers.
  Select(*page, {RowOf(*page, "Anne"), RowOf(*page, "Zoé")});
  AnswerNextMessage(QMessageBox::Cancel);
  page->OnRemove();
  EXPECT_EQ(page->Model().Count(), 4);
  EXPECT_TRUE(fs::exists(GetChildrenFolder() + "Anne"));

  AnswerNextMessage(QMessageBox::Ok);
  // Nothing is selected again here: the cancelled removal has to leave the selection as it was.
  page->OnRemove();
  EXPECT_EQ(messages_.back(), "Êtes-vous sûr de vouloir supprimer ces 2 enfants ?");
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_EQ(Titles(*page), (QStringList{"Invité", "Paul"}));
  EXPECT_FALSE(fs::exists(GetChildrenFolder() + "Anne"));
  EXPECT_FALSE(fs::exists(GetChildrenFolder() + "Zoé"));
  EXPECT_EQ(app_.GetKidList()->GetCount(), 2u);
}

TEST_F(KidPageTest, SettingsRenameTheRowAndSortItAgain) {
  AddKid("Anne");
  AddKid("Paul");
  auto page = ShownPage();
  Select(*page, {RowOf(*page, "Anne")});
  // Set up before OnSettings, which returns after the sheet has closed.
  test::WhenShown<CKidSettingsWin>([](CKidSettingsWin& sheet) {
    QLineEdit* first = sheet.GeneralPage()->FirstNameEdit();
    first->clear();
    QTest::keyClicks(first, QStringLiteral("Zora"));
    sheet.OkButton()->click();
  });
  page->OnSettings();
  EXPECT_EQ(Titles(*page), (QStringList{"Invité", "Paul", "Zora"}));
  EXPECT_TRUE(fs::exists(GetChildrenFolder() + "Zora/kid.ini"));
  EXPECT_FALSE(fs::exists(GetChildrenFolder() + "Anne"));
  EXPECT_EQ(page->FindKidForRow(2), FindKid("Zora"));
}

TEST_F(KidPageTest, AjouterIsOffOnceTheFamilyHasAHundredChildren) {
  // Makes 98 folders, which with the guest gives 99 rows. A bare folder without kid.ini counts as
  // a child.
  for (int i = 1; i < 99; ++i) {
    fs::create_directories(GetChildrenFolder() + "Enfant" + std::to_string(i));
  }
  auto page = ShownPage();
  ASSERT_EQ(page->Model().Count(), 99);
  EXPECT_TRUE(page->AddButton()->isEnabled());
  // Made by hand because the fixture's AddKid would drop the list the page was built from. The
  // order is folder, family list, then row, and the test does not delete the child after handing
  // it to the list.
  CKid* kid = new CKid(nullptr);
  kid->m_firstName = "Dernier";
  ASSERT_TRUE(kid->Save());
  app_.GetKidList()->AddSorted(kid);
  page->AddKidItem(kid);
  EXPECT_EQ(page->Model().Count(), 100);
  EXPECT_FALSE(page->AddButton()->isEnabled());
  // The new row is the selection.
  const QModelIndexList selected = page->List()->selectionModel()->selectedIndexes();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(page->FindKidForRow(selected.front().row()), kid);
}

}  // namespace
}  // namespace jv
