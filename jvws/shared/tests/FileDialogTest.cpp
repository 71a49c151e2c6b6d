// The adults' file dialog: its title, buttons and filters, and the help it opens and closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "CMyOpenDialog.h"
#include "ProgramHelp.h"

namespace {

// The type box shows the caller's filters as they are, the first one chosen; without filters
// it shows the toolkit's one for every file.
TEST(FileDialogTest, FiltersInTheToolkitsForm) {
  struct Case {
    QStringList given, shown;
  };
  const QStringList pictures = {"Images (*.bmp *.pcx)", "Tous les fichiers (*)"};
  for (const Case& c : {Case{pictures, pictures}, Case{{"Sons (*.wav)"}, {"Sons (*.wav)"}},
                        Case{{}, QFileDialog().nameFilters()}}) {
    CMyOpenDialog dialog(true, "", "", OFN_FILEMUSTEXIST, c.given, nullptr, 0);
    EXPECT_EQ(dialog.nameFilters(), c.shown);
    EXPECT_EQ(dialog.selectedNameFilter(), c.shown.first());
  }
}

TEST(FileDialogTest, HelpOpensAtItsContextAndClosesWithTheDialog) {
  std::vector<int> shown;
  int quits = 0;
  jv::SetProgramHelpHandlers({[&](int context) { shown.push_back(context); }, [&] { ++quits; }});
  for (bool accept : {true, false}) {
    CMyOpenDialog dialog(true, "bmp", "", OFN_FILEMUSTEXIST, {"Images (*.bmp)"}, nullptr, 4711);
    dialog.SetTitle(QStringLiteral("Choisis une image"));
    QTimer::singleShot(0, &dialog, [&] {
      EXPECT_EQ(dialog.windowTitle(), "Choisis une image");
      EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      QPushButton* help = nullptr;
      for (QAbstractButton* b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::HelpRole) help = qobject_cast<QPushButton*>(b);
      }
      ASSERT_NE(help, nullptr);
      EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "&OK");
      help->click();
      EXPECT_TRUE(dialog.HelpShown());
      if (accept) {
        dialog.done(QDialog::Accepted);
      } else {
        dialog.reject();
      }
    });
    EXPECT_EQ(dialog.DoModal(), accept ? IDOK : IDCANCEL);
  }
  EXPECT_EQ(shown, std::vector<int>({4711, 4711}));
  EXPECT_EQ(quits, 2);
  jv::SetProgramHelpHandlers({});
}

}  // namespace
