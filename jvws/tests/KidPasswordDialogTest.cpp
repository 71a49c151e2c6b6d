// The children's password dialogs on the offscreen platform, with the program's pictures: a
// wrong password shows the error picture, empties the field and keeps the focus until timer 9;
// the right one, in any letter case, ends with IDOK; New Password leads to the change dialog,
// which stores the new password in kid.ini; the fields' lengths; the personalised picture
// and the sizes at scale 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "CImage.h"
#include "CImageButton.h"
#include "CKidPassChangeDlg.h"
#include "CKidPassDlg.h"
#include "CKidPassNewDlg.h"
#include "CSiteDatabase.h"
#include "KidTestChild.h"
#include "MessageReport.h"
#include "MulDiv.h"
#include "ResourceModule.h"

namespace {

using jv::test::MakeTestChild;
using jv::test::StoredPasswordOf;

const LOGFONTA kDeskFont = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);

class KidPasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheSiteDatabase().Open();
    kid_ = MakeTestChild("Zoé", "Soleil");
    ASSERT_TRUE(kid_);
  }
  void TearDown() override { TheSiteDatabase().Close(); }

  // Runs `dialog` modally; `steps` act on the modal window on top once it shows.
  static int RunModal(KidPasswordDialog& dialog, std::function<void()> steps) {
    QTimer::singleShot(0, &dialog, std::move(steps));
    return dialog.DoModal();
  }

  jv::test::TestRoot root_;
  jv::ResourceModuleScope module_{QStringLiteral("Joyvale")};
  std::unique_ptr<CKid> kid_;
};

// Whether the field has the focus of its window.
bool HasFocus(QWidget* field) {
  return field->window()->focusWidget() == field;
}

// Types into a field and presses Enter, as a child does.
void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

TEST_F(KidPasswordTest, WrongPasswordShowsTheErrorUntilTimer9AndTheRightOneOpens) {
  CKidPassDlg dialog(nullptr, kDeskFont);
  dialog.SetKid(kid_.get());
  const int result = RunModal(dialog, [&] {
    QLineEdit* field = dialog.GetField();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(HasFocus(field));
    const QImage before = dialog.grab().toImage();

    Type(field, QStringLiteral("Lune"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsErrorShown());
    EXPECT_TRUE(dialog.IsErrorTimerRunning());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(HasFocus(field));
    // The error picture, 1677, at (171, 127).
    const CImage error(1677, jv::ResourceModule());
    ASSERT_TRUE(error.IsLoaded());
    EXPECT_EQ(dialog.GetErrorRect(), QRect(QPoint(172, 128), error.GetSize()));
    const QImage shown = dialog.grab().toImage();
    const QPoint inside(8, error.GetSize().height() / 2);
    EXPECT_EQ(shown.pixel(dialog.GetErrorRect().topLeft() + inside), error.Bitmap().pixel(inside));
    EXPECT_NE(before.pixel(dialog.GetErrorRect().topLeft() + inside), error.Bitmap().pixel(inside));

    // A second wrong try keeps the error; the timer takes it away.
    Type(field, QStringLiteral("Soleil!"));
    EXPECT_TRUE(dialog.IsErrorShown());
    dialog.OnTimer();
    EXPECT_FALSE(dialog.IsErrorShown());
    EXPECT_FALSE(dialog.IsErrorTimerRunning());
    const QRect area = dialog.GetErrorRect();
    EXPECT_EQ(dialog.grab().toImage().copy(area), before.copy(area));

    Type(field, QStringLiteral("sOLEIL"));
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(KidPasswordTest, TheErrorPictureGoesAfterThreeSeconds) {
  CKidPassDlg dialog(nullptr, kDeskFont);
  dialog.SetKid(kid_.get());
  dialog.show();
  Type(dialog.GetField(), QStringLiteral("x"));
  ASSERT_TRUE(dialog.IsErrorShown());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsErrorShown(); }, 6000));
}

// Cancel clicked, Escape, or Enter on the focused Cancel button.
TEST_F(KidPasswordTest, CancelAndEscapeEndWithIdCancel) {
  for (const int way : {0, 1, 2}) {
    CKidPassDlg dialog(nullptr, kDeskFont);
    dialog.SetKid(kid_.get());
    const int result = RunModal(dialog, [&] {
      auto* cancel = dialog.findChildren<CImageButton*>().back();
      ASSERT_EQ(cancel->GetDlgCtrlID(), IDCANCEL);
      dialog.GetField()->setText(QStringLiteral("Soleil"));
      if (way == 0) {
        QTest::mouseClick(cancel, Qt::LeftButton);
      } else if (way == 1) {
        QTest::keyClick(dialog.GetField(), Qt::Key_Escape);
      } else {
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
      }
    });
    EXPECT_EQ(result, IDCANCEL) << way;
  }
}

TEST_F(KidPasswordTest, NewPasswordChangesItThroughTheChangeDialog) {
  CKidPassDlg dialog(nullptr, kDeskFont);
  dialog.SetKid(kid_.get());
  dialog.SetScale(2);
  bool changeSeen = false;
  const int result = RunModal(dialog, [&] {
    QTimer::singleShot(0, [&] {
      auto* change = dynamic_cast<CKidPassChangeDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(change, nullptr);
      changeSeen = true;
      EXPECT_EQ(change->GetScale(), 2);
      EXPECT_EQ(change->GetKid(), kid_.get());
      EXPECT_EQ(change->parentWidget(), nullptr);
      EXPECT_EQ(change->GetOldField()->echoMode(), QLineEdit::Password);
      EXPECT_EQ(change->GetNewField()->echoMode(), QLineEdit::Password);
      EXPECT_TRUE(HasFocus(change->GetOldField()));

      // A wrong old password: the error picture 1676 at (178, 41), the old field emptied.
      change->GetNewField()->setText(QStringLiteral("Etoile"));
      Type(change->GetOldField(), QStringLiteral("Lune"));
      EXPECT_TRUE(change->IsErrorShown());
      EXPECT_EQ(change->GetErrorRect().topLeft(), QPoint(1 + 178 * 2, 1 + 41 * 2));
      EXPECT_EQ(change->GetErrorRect().size(), QSize(180 * 2, 29 * 2));
      EXPECT_TRUE(change->GetOldField()->text().isEmpty());
      EXPECT_TRUE(HasFocus(change->GetOldField()));
      EXPECT_EQ(StoredPasswordOf(*kid_), kid_->m_password);

      Type(change->GetOldField(), QStringLiteral("soleil"));
    });
    QTest::mouseClick(dialog.GetNewPasswordButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(changeSeen);
  EXPECT_EQ(result, IDOK);
  // kid.ini holds the stored form of the new password, and the child record too.
  const std::string stored = StoredPasswordOf(*kid_);
  EXPECT_EQ(stored.front(), '$');
  EXPECT_EQ(stored, kid_->m_password);
  EXPECT_TRUE(jv::CheckStoredPassword("ETOILE", stored.c_str()));
  EXPECT_FALSE(jv::CheckStoredPassword("Soleil", stored.c_str()));
}

TEST_F(KidPasswordTest, ChangeDialogCancelledKeepsThePasswordDialogOpen) {
  CKidPassDlg dialog(nullptr, kDeskFont);
  dialog.SetKid(kid_.get());
  const std::string before = StoredPasswordOf(*kid_);
  const int result = RunModal(dialog, [&] {
    QTimer::singleShot(0, [] {
      auto* change = dynamic_cast<CKidPassChangeDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(change, nullptr);
      change->GetOldField()->setText(QStringLiteral("Soleil"));
      change->GetNewField()->setText(QStringLiteral("Etoile"));
      change->OnCancel();
    });
    QTest::mouseClick(dialog.GetNewPasswordButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    Type(dialog.GetField(), QStringLiteral("soleil"));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(StoredPasswordOf(*kid_), before);
}

TEST_F(KidPasswordTest, AnEmptyNewPasswordRemovesThePassword) {
  CKidPassChangeDlg change(nullptr, kDeskFont);
  change.SetKid(kid_.get());
  const int result = RunModal(change, [&] { Type(change.GetOldField(), "Soleil"); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(StoredPasswordOf(*kid_), "");
  EXPECT_EQ(kid_->m_password, "");
}

// A change that cannot be written is told, in French; the old password stays, in kid.ini and
// in the record, and the dialog stays open.
TEST_F(KidPasswordTest, AChangeThatCannotBeWrittenIsToldAndChangesNothing) {
  std::vector<std::string> told;
  const jv::MessageReporter previous =
      jv::SetMessageReporter([&told](const std::string& text) { told.push_back(text); });
  const std::string before = StoredPasswordOf(*kid_);
  kid_->m_welcomePath = "deux\nlignes";  // a value kid.ini cannot hold: the save fails
  CKidPassChangeDlg change(nullptr, kDeskFont);
  change.SetKid(kid_.get());
  const int result = RunModal(change, [&] {
    change.GetNewField()->setText(QStringLiteral("Lune"));
    Type(change.GetOldField(), "Soleil");
    EXPECT_TRUE(change.isVisible());
    change.OnCancel();
  });
  jv::SetMessageReporter(previous);
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("Le nouveau mot de passe n'a pas pu être enregistré", 0), 0u);
  EXPECT_EQ(StoredPasswordOf(*kid_), before);
  EXPECT_TRUE(jv::CheckStoredPassword("Soleil", kid_->m_password.c_str()));
}

// New passwords keep 15 characters, since only 15 are stored; a check field takes 16.
TEST_F(KidPasswordTest, FieldLengths) {
  const QString typed = QStringLiteral("abcdefghijklmnopqrs");
  CKidPassDlg check(nullptr, kDeskFont);
  check.SetKid(kid_.get());
  check.show();
  CKidPassNewDlg fresh(nullptr, kDeskFont);
  fresh.SetKid(kid_.get());
  fresh.show();
  CKidPassChangeDlg change(nullptr, kDeskFont);
  change.SetKid(kid_.get());
  change.show();
  const struct {
    const char* name;
    QLineEdit* field;
    int kept;
  } cases[] = {
      {"password", check.GetField(), 16},
      {"new password", fresh.GetField(), 15},
      {"old password", change.GetOldField(), 16},
      {"changed password", change.GetNewField(), 15},
  };
  for (const auto& c : cases) {
    c.field->setFocus();
    QTest::keyClicks(c.field, typed);
    EXPECT_EQ(c.field->text(), typed.left(c.kept)) << c.name;
  }
  // The new-password field shows what is typed.
  EXPECT_EQ(fresh.GetField()->echoMode(), QLineEdit::Normal);
}

TEST_F(KidPasswordTest, NewPasswordDialogGivesTheTextEntered) {
  CKidPassNewDlg dialog(nullptr, kDeskFont);
  dialog.SetKid(kid_.get());
  const int result = RunModal(dialog, [&] {
    EXPECT_TRUE(HasFocus(dialog.GetField()));
    Type(dialog.GetField(), QStringLiteral("quinze lettres!x"));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetPassword(), QStringLiteral("quinze lettres!"));
  // The dialog stores nothing itself.
  EXPECT_TRUE(jv::CheckStoredPassword("Soleil", StoredPasswordOf(*kid_).c_str()));
}

// At scale 2 the dialog is 796 × 640 and its frame; the design is doubled; the child's
// picture and first name are drawn into the picture before it is stretched.
TEST_F(KidPasswordTest, ScaleTwoDoublesTheDesignAroundThePersonalisedPicture) {
  CKidPassDlg dialog(nullptr, kDeskFont);
  dialog.SetKid(kid_.get());
  dialog.SetScale(2);
  dialog.show();
  EXPECT_EQ(dialog.size(), QSize(796 + 2, 640 + 2));
  EXPECT_TRUE(dialog.GetField()->isVisible());
  EXPECT_EQ(dialog.GetField()->geometry(), QRect(1 + 187 * 2, 1 + 89 * 2, 161 * 2, 24 * 2));
  const auto buttons = dialog.findChildren<CImageButton*>();
  ASSERT_EQ(buttons.size(), 3);
  const struct {
    int id;
    QPoint at;
    unsigned up;
  } places[] = {{1672, {193, 169}, 1672}, {IDOK, {184, 224}, 1664}, {IDCANCEL, {277, 224}, 1668}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons[i]->GetDlgCtrlID(), places[i].id);
    EXPECT_TRUE(buttons[i]->isVisible());
    const CImage up(places[i].up, jv::ResourceModule());
    EXPECT_EQ(buttons[i]->geometry(), QRect(QPoint(1, 1) + places[i].at * 2, up.GetSize() * 2))
        << places[i].id;
  }
  // The fonts: the name font shrinks by 45 % at scale 2, the edit font follows the screen.
  EXPECT_EQ(dialog.GetNameFont().pixelSize(), 24 - 11);
  EXPECT_EQ(dialog.GetEditFont().pixelSize(), jv::MulDiv(24, dialog.logicalDpiY(), 72));

  // The picture: the child's stripes at (59, 54), the name in the plate below.
  const QImage& picture = dialog.GetPicture();
  const QImage kid = kid_->GetImage()->Bitmap();
  const QImage screen = dialog.grab().toImage();
  for (const QPoint p : {QPoint(0, 0), QPoint(53, 20), QPoint(10, 59)}) {
    EXPECT_EQ(picture.pixel(QPoint(59, 54) + p), kid.pixel(p));
    EXPECT_EQ(screen.pixel(QPoint(1, 1) + (QPoint(59, 54) + p) * 2 + QPoint(1, 1)), kid.pixel(p));
  }
  const CImage plain(1661, jv::ResourceModule());
  int inked = 0;
  for (int y = 112; y < 134; ++y) {
    for (int x = 42; x < 121; ++x) inked += picture.pixel(x, y) != plain.Bitmap().pixel(x, y);
  }
  EXPECT_GT(inked, 30);
  // and nothing changed outside the child's picture and name plate.
  EXPECT_EQ(picture.pixel(300, 300), plain.Bitmap().pixel(300, 300));
}

TEST_F(KidPasswordTest, ScaleOneSizes) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<KidPasswordDialog>()> make;
    int buttons;
  } cases[] = {
      {"password", [] { return std::make_unique<CKidPassDlg>(nullptr, kDeskFont); }, 3},
      {"new", [] { return std::make_unique<CKidPassNewDlg>(nullptr, kDeskFont); }, 2},
      {"change", [] { return std::make_unique<CKidPassChangeDlg>(nullptr, kDeskFont); }, 2},
  };
  for (const auto& c : cases) {
    auto dialog = c.make();
    dialog->SetKid(kid_.get());
    dialog->show();
    EXPECT_EQ(dialog->size(), QSize(400, 322)) << c.name;
    EXPECT_EQ(dialog->findChildren<CImageButton*>().size(), c.buttons) << c.name;
    EXPECT_EQ(dialog->GetNameFont().pixelSize(), 12) << c.name;
    EXPECT_EQ(dialog->GetEditFont().pixelSize(), 12) << c.name;
  }
}

}  // namespace
