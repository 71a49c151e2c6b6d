// The reading order of a list's rows, the list model's moves and sorts, the adults' gate and
// the password stored by `--set-adult-password`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AdultListModel.h"
#include "CAdultPassDlg.h"
#include "DeskStrings.h"
#include "SetAdultPassword.h"
#include "Settings.h"
#include "StoredPassword.h"
#include "TestRoot.h"
#include "VisualOrder.h"

namespace jv {
namespace {

// --- Reading order ----------------------------------------------------------------------------

TEST(VisualOrderTest, IconsLineByLineAndTheListColumnByColumn) {
  // Six cells of 40 × 30 on a grid three wide, given out of order.
  auto cell = [](int column, int line) { return QRect(column * 40, line * 30, 40, 30); };
  // The results are indexes into this list. Line by line, (0,0) (1,0) (2,0) (0,1) (1,1) (2,1) are
  // entries 1, 4, 2, 3, 0, 5; column by column, (0,0) (0,1) (1,0) (1,1) (2,0) (2,1) are 1, 3, 4,
  // 0, 2, 5.
  const std::vector<QRect> grid = {cell(1, 1), cell(0, 0), cell(2, 0),
                                   cell(0, 1), cell(1, 0), cell(2, 1)};
  // A line whose tops differ by less than half a row still reads as one line.
  const std::vector<QRect> ragged = {QRect(50, 12, 40, 30), QRect(0, 0, 40, 30),
                                     QRect(0, 40, 40, 30)};
  // In the ragged case the tops 0 and 12 differ by less than 15, half of the row height of 30, so
  // x decides between them and entry 1 comes before entry 0; the top at 40 starts a new line.
  const struct {
    const char* name;
    std::vector<QRect> rects;
    bool byColumns;
    std::vector<int> expected;
  } cases[] = {
      {"icons", grid, false, {1, 4, 2, 3, 0, 5}},
      {"list", grid, true, {1, 3, 4, 0, 2, 5}},
      {"ragged line", ragged, false, {1, 0, 2}},
      {"nothing", {}, false, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisualOrder(c.rects, c.byColumns), c.expected) << c.name;
  }
}

// --- The list model ---------------------------------------------------------------------------

QStringList TitlesOf(const AdultListModel& model) {
  QStringList titles;
  for (int row = 0; row < model.Count(); ++row) titles << model.Row(row).title;
  return titles;
}

TEST(AdultListModelTest, MovesAndSortsKeepTheRowsData) {
  AdultListModel model;
  // Row -1 appends, so the rows start as b, A, c, a. The title is also stored as the row's data,
  // which lets the last loop see whether the two ever part.
  for (const char* title : {"b", "A", "c", "a"}) model.Insert({title, {}, {}, title}, -1);
  // A persistent index follows its row only if the model reports its moves and sorts properly, so
  // it checks that bookkeeping as well as the resulting order.
  const QPersistentModelIndex watched = model.index(2);  // "c"
  // The second argument is the row's final position: "b" leaves row 0 and ends at row 2, while "A"
  // and "c" each go up by one.
  model.Move(0, 2);
  EXPECT_EQ(TitlesOf(model), (QStringList{"A", "c", "b", "a"}));
  model.Move(3, 0);
  EXPECT_EQ(TitlesOf(model), (QStringList{"a", "A", "c", "b"}));
  EXPECT_EQ(watched.row(), 2);
  // The comparison finds "a" and "A" equal, so the sort has to be stable to keep them in that
  // order. "c" goes from row 2 to row 3 and the watched index must follow.
  model.Sort([](const AdultListRow& x, const AdultListRow& y) {
    return x.title.compare(y.title, Qt::CaseInsensitive) < 0;
  });
  // Equal titles keep their order; the data goes with its row.
  EXPECT_EQ(TitlesOf(model), (QStringList{"a", "A", "b", "c"}));
  EXPECT_EQ(watched.row(), 3);
  for (int row = 0; row < model.Count(); ++row) {
    EXPECT_EQ(model.Row(row).data.toString(), model.Row(row).title);
  }
}

// --- The gate ---------------------------------------------------------------------------------

class AdultGateTest : public ::testing::Test {
 protected:
  AdultGateTest() { dialog_.SetStoredPassword(MakeStoredPassword("Tournesol")); }

  // Types `text` and presses the button (or Enter when none).
  void Submit(const QString& text, QPushButton* button = nullptr) {
    QTest::keyClicks(dialog_.Edit(), text);
    if (button) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      QTest::keyClick(dialog_.Edit(), Qt::Key_Return);
    }
  }

  CAdultPassDlg dialog_{nullptr};
};

// The dialog is shown first because isVisible() is false for any child of a hidden window, which
// would make the check on the error line meaningless.
TEST_F(AdultGateTest, ButtonsAreOnExactlyWhileSomethingIsTyped) {
  dialog_.show();
  EXPECT_FALSE(dialog_.EnterButton()->isEnabled());
  EXPECT_FALSE(dialog_.QuitButton()->isEnabled());
  EXPECT_FALSE(dialog_.ErrorLine()->isVisible());
  QTest::keyClick(dialog_.Edit(), Qt::Key_T);
  EXPECT_TRUE(dialog_.EnterButton()->isEnabled());
  EXPECT_TRUE(dialog_.QuitButton()->isEnabled());
  QTest::keyClick(dialog_.Edit(), Qt::Key_Backspace);
  EXPECT_FALSE(dialog_.EnterButton()->isEnabled());
  // Enter with nothing typed is no attempt.
  QTest::keyClick(dialog_.Edit(), Qt::Key_Return);
  EXPECT_TRUE(dialog_.isVisible());
  // The same limit holds in `--set-adult-password`, which refuses seventeen characters; a longer
  // password could not be typed here.
  EXPECT_EQ(dialog_.Edit()->maxLength(), 16);
  EXPECT_EQ(dialog_.Edit()->echoMode(), QLineEdit::Password);
}

// Each case builds its own dialog, because refusals add up within one dialog and the third closes
// it. Letter case is ignored, but a space inside the word counts as a difference, and a wrong
// password on the Quit button is refused like one on Enter.
TEST_F(AdultGateTest, ResultsOfTheAttempts) {
  const struct {
    const char* name;
    QStringList wrong;  // refused first
    QString last;
    bool quit;
    int result;  // -1: still open
  } cases[] = {
      {"right", {}, "Tournesol", false, QDialog::Accepted},
      {"other case", {}, "tOURNESOL", false, QDialog::Accepted},
      {"two wrong, then right", {"rose", "Tourne sol"}, "TOURNESOL", false, QDialog::Accepted},
      {"quit", {}, "tournesol", true, CAdultPassDlg::kQuit},
      {"third refusal", {"a", "b"}, "c", false, QDialog::Rejected},
      {"second refusal", {"a"}, "b", false, -1},
      {"quit refused", {}, "paquerette", true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAdultPassDlg dialog(nullptr);
    dialog.SetStoredPassword(MakeStoredPassword("Tournesol"));
    // QDialog starts with result 0, which is also Rejected. With -1 put there first, a Rejected
    // read at the end was really set by the dialog.
    dialog.setResult(-1);
    dialog.show();
    for (const QString& wrong : c.wrong) {
      QTest::keyClicks(dialog.Edit(), wrong);
      QTest::keyClick(dialog.Edit(), Qt::Key_Return);
      // The gate must survive each of these refusals, so a case can list two at most.
      ASSERT_TRUE(dialog.isVisible());
      EXPECT_TRUE(dialog.ErrorLine()->isVisible());
      EXPECT_TRUE(dialog.Edit()->text().isEmpty());
    }
    QTest::keyClicks(dialog.Edit(), c.last);
    if (c.quit) {
      QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
    } else {
      QTest::mouseClick(dialog.EnterButton(), Qt::LeftButton);
    }
    EXPECT_EQ(dialog.isVisible(), c.result == -1);
    if (c.result != -1) {
      EXPECT_EQ(dialog.result(), c.result);
    }
  }
}

TEST_F(AdultGateTest, TheErrorLineGoesAfterThreeSecondsOrAtTheNextKey) {
  dialog_.show();
  Submit(QStringLiteral("rose"));
  EXPECT_TRUE(dialog_.ErrorLine()->isVisible());
  QTest::keyClick(dialog_.Edit(), Qt::Key_X);
  EXPECT_FALSE(dialog_.ErrorLine()->isVisible());
  // The "x" typed above is still in the field and would become part of the next attempt. This test
  // stays at two refusals, as a third would close the dialog and hide the line for another reason.
  dialog_.Edit()->clear();
  Submit(QStringLiteral("rose"));
  EXPECT_TRUE(dialog_.ErrorLine()->isVisible());
  // The 2000 ms on top of the delay are slack for a slow machine; the wait ends as soon as the
  // line is hidden.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog_.ErrorLine()->isVisible(); },
                              CAdultPassDlg::kErrorShownMs + 2000));
}

// --- `--set-adult-password` -------------------------------------------------------------------

class SetAdultPasswordTest : public ::testing::Test {
 protected:
  // Runs the command with `input` on a pipe; its exit code.
  static int Run(const std::string& input) {
    // The whole input is written before the command reads it, which works because these texts are
    // far smaller than a pipe's buffer. The write end is then closed so that the reader meets the
    // end of input instead of waiting for more.
    int fds[2];
    // -1 is neither of the exit codes the tests expect, 0 and 1, so a failed pipe cannot pass for
    // a result.
    if (::pipe(fds) != 0) return -1;
    EXPECT_EQ(::write(fds[1], input.data(), input.size()), ssize_t(input.size()));
    ::close(fds[1]);
    std::FILE* messages = std::tmpfile();
    const int code = RunSetAdultPassword(fds[0], messages);
    std::fclose(messages);
    ::close(fds[0]);
    return code;
  }
  // A missing setting and an empty one both read as "", the value that stands for no password.
  static std::string Stored() {
    std::string value;
    ReadSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD), &value, "");
    return value;
  }

  test::TestRoot root_;
};

TEST_F(SetAdultPasswordTest, StoresAYescryptTextNeverThePassword) {
  ASSERT_EQ(Run("Girafe\n"), 0);
  const std::string first = Stored();
  EXPECT_TRUE(first.starts_with("$y$")) << first;
  EXPECT_EQ(first.find("Girafe"), std::string::npos);
  // The check ignores case, so a lower-case copy would give the password away just as well.
  EXPECT_EQ(first.find("girafe"), std::string::npos);
  EXPECT_TRUE(CheckStoredPassword("GIRAFE", first.c_str()));
  // The same password again: a fresh salt, another text.
  ASSERT_EQ(Run("Girafe\nGirafe\n"), 0);
  EXPECT_NE(Stored(), first);
  EXPECT_TRUE(CheckStoredPassword("girafe", Stored().c_str()));
}

TEST_F(SetAdultPasswordTest, RefusalsChangeNothingAndEmptyRemovesTheGate) {
  ASSERT_EQ(Run("Girafe\n"), 0);
  // The stored text is salted, so even storing the same password again would change it; an equal
  // text shows that nothing was written.
  const std::string kept = Stored();
  const struct {
    const char* name;
    std::string input;
  } refused[] = {
      {"two different", "Girafe\nZebre\n"},
      {"seventeen characters", "abcdefghijklmnopq\n"},
      {"nothing read", ""},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(Run(r.input), 1) << r.name;
    EXPECT_EQ(Stored(), kept) << r.name;
  }
  // The limit counts characters, not bytes: the two accented letters take two bytes each in UTF-8,
  // making 18 bytes for 16 characters. The check below also needs case to be ignored beyond ASCII.
  ASSERT_EQ(Run("éléphant16lettre\n"), 0);  // sixteen characters, more bytes
  EXPECT_TRUE(CheckStoredPassword("ÉLÉPHANT16LETTRE", Stored().c_str()));
  // An empty line is a valid answer and clears the password, unlike the input with no line at all,
  // which is refused above.
  ASSERT_EQ(Run("\n"), 0);
  EXPECT_EQ(Stored(), "");
}

}  // namespace
}  // namespace jv
