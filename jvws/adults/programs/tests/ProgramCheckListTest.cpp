// The check list of programs found in the Start menus over a fresh data root: its rows, their
// pictures, the row lookup by title, the marks, the limit of 300 programs, and the programs
// added to the base list under their French names.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "CAddAppAutoCheckListBox.h"
#include "CApp.h"
#include "CImage.h"
#include "CJVShortcutList.h"
#include "CStartMenuApp.h"
#include "DeskItemsFixture.h"
#include "StartMenuFixture.h"

namespace jv {
namespace {

using F = test::StartMenuFolders;

class ProgramCheckListTest : public test::DeskItemsFixture {
 protected:
  // The folders put their own `bin` first on PATH, so an entry with Exec=prog finds this script
  // and counts as startable.
  ProgramCheckListTest() : folders_(root_) {
    folders_.AddProgram("prog");
    // Every question about a file to add would be a fault here.
    previousQuestion_ = SetDeskQuestion([this](const std::string& text, bool) {
      questions_.push_back(text);
      return false;
    });
  }
  // The installed question handler captures `this`, so the earlier one has to come back before the
  // fixture is gone.
  ~ProgramCheckListTest() override { SetDeskQuestion(previousQuestion_); }

  // Numbers begin at 100 so that names keep three digits and sort as they count: app100 to app111
  // for twelve entries, where app10 would come before app2. Row n and FoundAt(n) are then the same
  // program.
  void AddEntries(int count) {
    for (int n = 0; n < count; ++n) {
      const std::string id = std::to_string(100 + n);
      F::AddEntry(folders_.Shared(), "app" + id + ".desktop", F::App("Jeu " + id, "prog"));
    }
  }
  // Checks the first `count` rows and leaves the others as they are, so calls with a growing count
  // add to the earlier checks.
  static void CheckRows(CAddAppAutoCheckListBox& list, int count) {
    for (int row = 0; row < count; ++row) list.item(row)->setCheckState(Qt::Checked);
  }

  F folders_;
  DeskQuestion previousQuestion_;
  std::vector<std::string> questions_;
};

TEST_F(ProgramCheckListTest, RowsShowTheFoundTitlesUncheckedWithTheirPictures) {
  F::AddEntry(folders_.Shared(), "org.exemple.Dessin.desktop",
              "Type=Application\nName=Paint\nName[fr]=Dessin\nExec=prog\nIcon=jv-dessin\n");
  // Written second but found first: entries of a folder are scanned by file name, and calc comes
  // before org.
  F::AddEntry(folders_.Shared(), "calc.desktop", F::App("Calcul", "prog"));
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(QColor(200, 30, 30));
  // Icon=jv-dessin is a bare name, so the file has to lie in an icon theme folder under the data
  // home to be found.
  std::filesystem::create_directories(folders_.Icons() / "32x32" / "apps");
  ASSERT_TRUE(
      icon.save(QString::fromStdString((folders_.Icons() / "32x32/apps/jv-dessin.png").string())));

  CAddAppAutoCheckListBox list(app_, nullptr);
  EXPECT_FALSE(list.WasCancelled());
  ASSERT_EQ(list.FoundCount(), 2);
  list.FillBox();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0)->text().toStdString(), "Calcul");
  EXPECT_EQ(list.item(1)->text().toStdString(), "Dessin");
  EXPECT_FALSE(list.IsRowChecked(0) || list.IsRowChecked(1));
  EXPECT_EQ(list.FindRowByTitle(QStringLiteral("Dessin")), 1);
  // The lookup is case-sensitive, and a miss is -1 rather than a row.
  EXPECT_EQ(list.FindRowByTitle(QStringLiteral("dessin")), -1);
  EXPECT_EQ(list.FindRowByTitle(QStringLiteral("Absent")), -1);

  // The icon in the desk's colours; without one, the built-in picture.
  CImage* drawn = list.GetItemImage({}, list.ItemOfRow(1));
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->Bitmap().format(), QImage::Format_Indexed8);
  const QColor middle = drawn->Bitmap().pixelColor(16, 16);
  // Reduction to the palette may shift the colour, so the test sets bounds instead of exact
  // values: red 200 stays above 150, green 30 below 100.
  EXPECT_GT(middle.red(), 150);
  EXPECT_LT(middle.green(), 100);
  CImage* builtIn = list.GetItemImage({}, list.ItemOfRow(0));
  ASSERT_NE(builtIn, nullptr);
  EXPECT_TRUE(builtIn->IsFromResource());
  EXPECT_EQ(builtIn->GetSource().toStdString(), "1899");
}

TEST_F(ProgramCheckListTest, MarksFollowTheChecksAndAreNeverCleared) {
  AddEntries(3);
  CAddAppAutoCheckListBox list(app_, nullptr);
  list.FillBox();
  list.item(0)->setCheckState(Qt::Checked);
  list.item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(list.MarkCheckedItems(), 2);
  list.item(0)->setCheckState(Qt::Unchecked);
  // The count is of the rows checked now, here row 2 alone; the mark that row 0 got from the first
  // call stays.
  EXPECT_EQ(list.MarkCheckedItems(), 1);
  EXPECT_TRUE(list.FoundAt(0)->IsMarked());
  EXPECT_FALSE(list.FoundAt(1)->IsMarked());
  EXPECT_TRUE(list.FoundAt(2)->IsMarked());
}

TEST_F(ProgramCheckListTest, TheDesksHoldAtMost300Programs) {
  for (int n = 0; n < 290; ++n) test::WriteProgramItem("Programme " + std::to_string(n), n);
  // The items were written straight to files, so the application's list is read again before the
  // count.
  app_.ReloadDeskItemList();
  ASSERT_EQ(app_.GetDeskItemList()->CountApps(), 290);
  AddEntries(12);
  CAddAppAutoCheckListBox list(app_, nullptr);
  list.FillBox();
  ASSERT_EQ(list.count(), 12);
  CheckRows(list, 10);
  // 290 on the desks and 10 checked make exactly 300; an eleventh check makes 301, one over, and a
  // twelfth 302, two over.
  EXPECT_EQ(list.CountOverLimit(), 0);
  CheckRows(list, 11);
  EXPECT_EQ(list.CheckedCount(), 11);
  EXPECT_EQ(list.CountOverLimit(), 1);
  CheckRows(list, 12);
  EXPECT_EQ(list.CountOverLimit(), 2);
}

TEST_F(ProgramCheckListTest, CheckedProgramsAreAddedUnderTheirFrenchNames) {
  F::AddEntry(folders_.Shared(), "org.exemple.Dessin.desktop",
              "Type=Application\nName=Paint\nName[fr]=Dessin\nExec=prog --new %U\n");
  F::AddEntry(folders_.Shared(), "calc.desktop", F::App("Calcul", "prog"));
  F::AddEntry(folders_.Shared(), "notes.desktop", F::App("Notes", "prog"));
  CAddAppAutoCheckListBox list(app_, nullptr);
  list.FillBox();
  list.item(list.FindRowByTitle(QStringLiteral("Dessin")))->setCheckState(Qt::Checked);
  list.item(list.FindRowByTitle(QStringLiteral("Notes")))->setCheckState(Qt::Checked);
  list.ApplyChecks();

  // front() is evaluated only when the expectation fails, so it is not called on an empty vector.
  EXPECT_TRUE(questions_.empty()) << questions_.front();
  // In the order found: by file name.
  EXPECT_EQ(ListTitles(), (std::vector<std::string>{"Notes", "Dessin"}));
  const std::string folder = GetBaseListFolder();
  EXPECT_TRUE(std::filesystem::exists(folder + "/Raccourci vers Dessin.Encre"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/Raccourci vers Dessin.ini"));
  EXPECT_EQ(test::StoredItemTitles(), (std::vector<std::string>{"Notes", "Dessin"}));
  auto* added = dynamic_cast<CApp*>(app_.GetDeskItemList()->GetAt(1));
  ASSERT_NE(added, nullptr);
  // The item holds the program and arguments of the Exec line, not the Desktop Entry's own path,
  // and the %U placeholder is gone.
  EXPECT_EQ(added->GetFullPath(), "prog");
  EXPECT_EQ(added->GetArguments(), "--new");

  // A second search leaves out what the base list holds now.
  CAddAppAutoCheckListBox again(app_, nullptr);
  ASSERT_EQ(again.FoundCount(), 1);
  EXPECT_EQ(again.FoundAt(0)->GetTitle(), "Calcul");
}

}  // namespace
}  // namespace jv
