// The programs page offscreen over a fresh data root: dropped files up to the limit of 300,
// rows that find their own program among programs of one title, removal of programs, and the
// instructions shown before adding until the adults ask not to see them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "AddProgramsInteractively.h"
#include "CAddAppAuto.h"
#include "CAddAppInstructDlg.h"
#include "CAdultAppsPage.h"
#include "CAdultListCtrl.h"
#include "CApp.h"
#include "CJVShortcutList.h"
#include "DeskItemsFixture.h"
#include "DeskStrings.h"
#include "ProgramHelp.h"
#include "Settings.h"
#include "WhenShown.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

class ProgramsPageTest : public test::DeskItemsFixture {
 protected:
  // An executable script in `folder` of the test's folder; its path.
  std::string Script(const std::string& name, const std::string& folder = "scripts") {
    const fs::path file = root_.base() / folder / name;
    test::WriteFile(file, "#!/bin/sh\n");
    fs::permissions(file, fs::perms::owner_all);
    return file.string();
  }
  // Replaces the selection with `rows`. Select only adds to what is selected, so the clear comes
  // first.
  void Select(CAdultAppsPage& page, const std::vector<int>& rows) {
    page.List()->clearSelection();
    for (int row : rows) {
      page.List()->selectionModel()->select(page.Model().index(row), QItemSelectionModel::Select);
    }
  }
  static int ShowInstructions() {
    // Starts at neither valid value, so a read that left it alone would show; 1 is the default, so
    // a setting not yet stored counts as shown.
    int show = -1;
    ReadSettingInt(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_SHOW_ADD_APP_INSTRUCT), &show,
                   1);
    return show;
  }
};

// Of the ten files dropped on 295 programs the first five fit: Jeu0 to Jeu4 go in, and from Jeu5
// on nothing is added or written.
TEST_F(ProgramsPageTest, DroppedFilesAreAddedUntilTheListHolds300Programs) {
  for (int n = 0; n < 295; ++n) test::WriteProgramItem("Programme " + std::to_string(n), n);
  app_.ReloadDeskItemList();
  CAdultAppsPage page(app_);
  page.show();
  ASSERT_EQ(page.Model().Count(), 295);
  EXPECT_TRUE(page.AddButton()->isEnabled());
  QStringList files;
  for (int n = 0; n < 10; ++n) {
    files.push_back(QString::fromStdString(Script("Jeu" + std::to_string(n) + ".sh")));
  }
  page.AddDroppedFiles(files);
  EXPECT_EQ(page.Model().Count(), 300);
  EXPECT_EQ(app_.GetDeskItemList()->CountApps(), 300);
  EXPECT_GE(page.FindRow(QStringLiteral("Jeu4"), QStringLiteral("Raccourci vers Jeu4")), 0);
  EXPECT_LT(page.FindRow(QStringLiteral("Jeu5"), QStringLiteral("Raccourci vers Jeu5")), 0);
  EXPECT_FALSE(fs::exists(GetBaseListFolder() + "/Raccourci vers Jeu5.Encre"));
  // A full list closes both ways in: the button and the drop.
  EXPECT_FALSE(page.AddButton()->isEnabled());
  EXPECT_FALSE(page.List()->acceptDrops());
}

TEST_F(ProgramsPageTest, RowsFindTheirOwnProgramAndRemovalTakesOnlyThose) {
  CAdultAppsPage page(app_);
  page.show();
  // Two programs of one title, told apart by their item names.
  page.AddDroppedFiles({QString::fromStdString(Script("Jeu.sh")),
                        QString::fromStdString(Script("Autre.sh")),
                        QString::fromStdString(Script("Jeu.sh", "ailleurs"))});
  ASSERT_EQ(page.Model().Count(), 3);
  std::vector<std::string> names;
  for (int row = 0; row < 3; ++row) {
    // A title alone can't tell the two Jeu rows apart, so the row's second text, the item name,
    // has to match as well.
    CApp* program = page.FindAppForRow(row);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(QString::fromStdString(program->GetTitle()), page.Model().Row(row).title);
    EXPECT_EQ(QString::fromStdString(program->GetItemName()), page.Model().Row(row).second);
    names.push_back(program->GetItemName());
  }
  // Rows are sorted by title, not in the order dropped, so Autre comes first. The second Jeu.sh
  // gets (2) because the first holds the item name already.
  EXPECT_EQ(names, (std::vector<std::string>{"Raccourci vers Autre", "Raccourci vers Jeu",
                                             "Raccourci vers Jeu (2)"}));
  // A row past the last gives null rather than a wrong program.
  EXPECT_EQ(page.FindAppForRow(3), nullptr);

  Select(page, {1, 2});
  QString question;
  // Set up before OnRemove, which returns only once the box is answered.
  test::WhenShown<QMessageBox>([&question](QMessageBox& box) {
    question = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  page.OnRemove();
  EXPECT_EQ(question, QStringLiteral("Êtes-vous sûr de vouloir supprimer ces 2 applications ? "
                                     "Cette suppression affectera tous les utilisateurs."));
  ASSERT_EQ(page.Model().Count(), 1);
  EXPECT_EQ(page.Model().Row(0).title, QStringLiteral("Autre"));
  // The removal has to reach the list in memory and the stored one, not just the rows shown.
  EXPECT_EQ(ListTitles(), (std::vector<std::string>{"Autre"}));
  EXPECT_EQ(test::StoredItemTitles(), (std::vector<std::string>{"Autre"}));
}

TEST_F(ProgramsPageTest, TheInstructionsShowUntilTheAdultsAskNotToSeeThem) {
  int helpContext = 0;
  SetProgramHelpHandlers({[&helpContext](int context) { helpContext = context; }, {}});
  bool chosen = false;
  // Only sets up the answer to the next choice dialog, so it has to run before whatever opens that
  // dialog.
  const auto cancelChoice = [&chosen] {
    test::WhenShown<CAddAppAuto>([&chosen](CAddAppAuto& choice) {
      chosen = true;
      choice.reject();
    });
  };
  // "Aide": the help, then on, the check box not read.
  test::WhenShown<CAddAppInstructDlg>([&](CAddAppInstructDlg& instructions) {
    // Ticked on purpose: leaving through the help must not store it, so the setting still reads 1
    // below.
    instructions.DontShowBox()->setChecked(true);
    cancelChoice();
    instructions.HelpButton()->click();
  });
  EXPECT_FALSE(AddProgramsInteractively(app_, nullptr));
  EXPECT_EQ(helpContext, kAddProgramHelpContext);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(ShowInstructions(), 1);

  chosen = false;
  test::WhenShown<CAddAppInstructDlg>([&](CAddAppInstructDlg& instructions) {
    instructions.DontShowBox()->setChecked(true);
    cancelChoice();
    instructions.ContinueButton()->click();
  });
  // False again, because the choice dialog was cancelled; the ticked box is stored all the same,
  // as Continue was pressed.
  EXPECT_FALSE(AddProgramsInteractively(app_, nullptr));
  EXPECT_TRUE(chosen);
  EXPECT_EQ(ShowInstructions(), 0);

  // Not shown again: the choice of search comes first.
  chosen = false;
  // No handler for the instructions is set this time, so the call can finish only if it goes
  // straight to the choice.
  cancelChoice();
  EXPECT_FALSE(AddProgramsInteractively(app_, nullptr));
  EXPECT_TRUE(chosen);
  // The help handler refers to the local helpContext, so it is taken out before that variable
  // ends.
  SetProgramHelpHandlers({});
}

}  // namespace
}  // namespace jv
