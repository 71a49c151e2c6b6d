// The e-mail accessory on the test X server with a plain window as the desk, by mouse and
// keys: Anna writes to Zoé, Zoé's mailbox shows mail waiting, Zoé reads the letter exactly as
// typed, keeps it, then deletes it. Screenshots build/screenshots/email-mailbox.png,
// email-write.png, email-read.png and email-desk.png (the mail-*.png ones are the real desk's).
#include <QDir>
#include <QTest>

#include "CFieldEdit.h"
#include "CImageButton.h"
#include "CImageDC.h"
#include "CMailGridWnd.h"
#include "CMailIconForGrid.h"
#include "CMailReadWnd.h"
#include "CMailWriteWnd.h"
#include "CMailboxWnd.h"
#include "EMailTestSupport.h"

namespace jv::test {
namespace {

QString Screenshot(const QString& name) {
  // Saving a picture does not create missing folders, so the folder is made first.
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  return QStringLiteral(JV_BUILD_DIR "/screenshots/") + name;
}

void ClickCell(CMailGridWnd* grid, int cell) {
  // Cells count from 0, so cell 2 needs at least three. A failed assertion leaves only this
  // helper, and the calling test goes on.
  ASSERT_GT(grid->CellRects().size(), cell);
  const QPoint at = grid->CellRects()[cell].center();
  QTest::mousePress(grid, Qt::LeftButton, {}, at);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
}

// Types a text key by key, accented letters as the keyboard sends them.
void Type(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    // Plain ASCII goes through its key; a letter such as "é" (0xE9) is sent as the text of an
    // unknown key.
    if (ch.unicode() < 0x80) {
      QTest::keyClick(widget, ch.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
}

void Click(QAbstractButton* button) {
  // A disabled button would ignore the click, and the test would then fail later, far from the
  // cause.
  ASSERT_TRUE(button && button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
}

class EMailX11Test : public EMailFixture {};

TEST_F(EMailX11Test, AnnaWritesToZoeWhoReadsKeepsAndDeletesIt) {
  // The test waits for windows to be exposed by an X server, so it is skipped on other Qt
  // platforms.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
  makeChild("Anna_Martin", QColor(220, 90, 90));
  makeChild("Zoé", QColor(90, 150, 220));
  makeChild("Bruno", QColor(90, 190, 110));
  desk_.show();

  // Anna's mailbox, in the writing mode: the children she may write to.
  load("Anna_Martin")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mailbox));
  // The names come in alphabetical order, not in the order the folders were made, and include the
  // writer herself; Zoé is therefore cell 2 below.
  ASSERT_EQ(mailbox->RecipientNames(),
            QStringList({"Anna_Martin", "Bruno", QString::fromUtf8("Zoé")}));
  ASSERT_TRUE(mailbox->grab().save(Screenshot("email-mailbox.png")));
  ClickCell(mailbox->RecipientGrid(), 2);
  // The window may open some time after the click, so its pointer is polled before it is cast.
  QTRY_VERIFY(mailbox->OpenWindow() != nullptr);
  auto writing = static_cast<CMailWriteWnd*>(mailbox->OpenWindow());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(writing));
  writing->activateWindow();
  writing->TextBox()->setFocus();
  // Accents, a line feed, a tab and a tag together show that the letter stays plain text: "<b>"
  // must come back as typed, not as bold.
  const QString letter = QString::fromUtf8("Bonjour Zoé !\n\tÀ demain, <b>x</b>");
  Type(writing->TextBox(), QString::fromUtf8("Bonjour Zoé !"));
  // Return and Tab are sent as keys: the box must take them as characters, and Tab must not move
  // the focus away.
  QTest::keyClick(writing->TextBox(), Qt::Key_Return);
  QTest::keyClick(writing->TextBox(), Qt::Key_Tab);
  Type(writing->TextBox(), QString::fromUtf8("À demain, <b>x</b>"));
  ASSERT_EQ(writing->TextBox()->toPlainText(), letter);
  ASSERT_TRUE(writing->grab().save(Screenshot("email-write.png")));
  // Sending may hide the window or delete it. The guard turns null on deletion, so the wait below
  // never touches a deleted window.
  QPointer<QWidget> writingGuard(writing);
  Click(writing->Button(CMailWriteWnd::kSendId));
  // Checked straight after the click, with no wait: the box must already be visible when the click
  // returns.
  EXPECT_TRUE(writing->WaitBox() && writing->WaitBox()->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!writingGuard || !writingGuard->isVisible(), 5000);
  // The stop button can be clicked only once the mailbox is enabled again.
  QTRY_VERIFY(mailbox->isEnabled());
  Click(mailbox->Button(CMailboxWnd::kStopId));
  EXPECT_EQ(desk_.closedMessages, 1);
  // Ends Anna's session before load() puts Zoé's accessory in the same pointer, which TearDown
  // then deletes.
  delete accessory_;
  accessory_ = nullptr;

  // Zoé's desk: mail waiting.
  CEMail* zoe = load(QString::fromUtf8("Zoé"));
  // load() passed kEmptyOffset, so the mail picture was chosen by the accessory itself, from the
  // letter waiting for Zoé.
  EXPECT_EQ(zoe->PictureOffsetInUse(), CEMail::kMailOffset);
  QImage deskPicture(240, 200, QImage::Format_RGB32);
  deskPicture.fill(QColor(112, 160, 208));
  {
    CImageDC dc(&deskPicture);
    zoe->Paint(&dc, false, 1, &desk_);
  }
  ASSERT_TRUE(deskPicture.save(Screenshot("email-desk.png")));

  zoe->DoAction();
  mailbox = zoe->MailboxWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mailbox));
  Click(mailbox->Button(CMailboxWnd::kReadMailId));
  ClickCell(mailbox->MailGrid(), 0);
  QTRY_VERIFY(mailbox->OpenWindow() != nullptr);
  auto reading = static_cast<CMailReadWnd*>(mailbox->OpenWindow());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(reading));
  EXPECT_EQ(reading->TextBox()->toPlainText(), letter);
  // The sender's folder name "Anna_Martin" arrives parted into first and last name.
  EXPECT_EQ(reading->Item().m_firstName, "Anna");
  EXPECT_EQ(reading->Item().m_lastName, "Martin");
  ASSERT_TRUE(reading->grab().save(Screenshot("email-read.png")));
  // The answer must be set before the click that closes the letter. With 0 the letter is kept, and
  // the count stays at 1.
  CMailLetterWnd::SetAnswerForTests(0);
  Click(reading->Button(CMailLetterWnd::kStopId));
  QTRY_VERIFY(mailbox->isEnabled() && mailbox->OpenWindow() == nullptr);
  EXPECT_EQ(mail::GetMessageCount(QString::fromUtf8("Zoé")), 1);

  ClickCell(mailbox->MailGrid(), 0);
  QTRY_VERIFY(mailbox->OpenWindow() != nullptr);
  // The same letter is opened again, and the answer 1 deletes it: the list is empty and the count
  // falls to 0.
  CMailLetterWnd::SetAnswerForTests(1);
  Click(static_cast<CMailLetterWnd*>(mailbox->OpenWindow())->Button(CMailLetterWnd::kStopId));
  QTRY_VERIFY(mailbox->isEnabled());
  EXPECT_TRUE(mailbox->MailItems().isEmpty());
  EXPECT_EQ(mail::GetMessageCount(QString::fromUtf8("Zoé")), 0);
  Click(mailbox->Button(CMailboxWnd::kStopId));
  // The same accessory object goes back to the empty picture, without a new load.
  EXPECT_EQ(zoe->PictureOffsetInUse(), CEMail::kEmptyOffset);
}

}  // namespace
}  // namespace jv::test
