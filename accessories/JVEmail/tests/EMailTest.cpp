// The e-mail accessory headless: its records, the desk picture with and without mail, the
// mailbox's modes with and without several recipients at once, deleting and the full mark,
// sending, replying to oneself, the questions and the print button.
#include <QFile>
#include <QTest>

#include "CArtBitmapWnd.h"
#include "CFieldEdit.h"
#include "CImageButton.h"
#include "CMailGridWnd.h"
#include "CMailIconForGrid.h"
#include "CMailReadWnd.h"
#include "CMailWriteWnd.h"
#include "CMailboxWnd.h"
#include "EMailTestSupport.h"
#include "GridSelection.h"

namespace jv::test {
namespace {

// A resource that cannot be opened gives an empty array, so callers test for a missing one with
// isEmpty.
QByteArray Resource(const char* path) {
  QFile file(QString::fromLatin1(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(EMailRecordsTest, AccessoryIdAndSettingsPage) {
  // The length is given because the bytes contain zeros, and a plain C string would end at the
  // first of them.
  EXPECT_EQ(Resource(":/JVEmail/ACCINF/IDR_ACCIDRES"), QByteArray("\x04\0\0\0", 4));
  const QByteArray page = Resource(":/JVEmail/ACCRES/IDR_ACC_SETTINGS");
  ASSERT_FALSE(page.isEmpty());
  // The last four bytes are not text and are cut off before the split. The rest is a row of
  // zero-terminated strings: the title, the label and the setting's name, which is the key the
  // mailbox reads.
  const QList<QByteArray> texts = page.left(page.size() - 4).split('\0');
  EXPECT_EQ(QString::fromUtf8(texts[0]), QString::fromUtf8("Boîte aux lettres"));
  EXPECT_EQ(
      QString::fromUtf8(texts[1]),
      QString::fromUtf8("Autoriser l'enfant à envoyer un courrier à plusieurs bureaux à la fois"));
  EXPECT_EQ(texts[2], "MultipleSend");
  // The bitmaps 130 and 129 end the record.
  EXPECT_EQ(page.right(4), QByteArray("\x82\0\x81\0", 4));
  for (const char* picture : {":/JVEmail/PCX/2500", ":/JVEmail/PCX/2501", ":/JVEmail/PCX/1095",
                              ":/JVEmail/BITMAP/130", ":/JVEmail/PCX/140"}) {
    EXPECT_FALSE(Resource(picture).isEmpty()) << picture;
  }
}

class EMailTest : public EMailFixture {};

TEST_F(EMailTest, DeskPictureFollowsTheMessageCount) {
  makeChild("Anna");
  struct Step {
    int count;
    // The steps cover no change (0 twice), both directions of change, and 19 messages, which must
    // look the same as one. The picture depends on having mail, not on how much.
    int offset;
  } const steps[] = {{3, 140}, {0, 130}, {0, 130}, {1, 140}, {19, 140}, {0, 130}};
  mail::SetMessageCount("Anna", 0);
  CEMail* email = load("Anna");
  ASSERT_TRUE(email);
  EXPECT_EQ(email->PictureOffsetInUse(), 130);
  for (const Step& step : steps) {
    mail::SetMessageCount("Anna", step.count);
    email->UpdateDAImage();
    EXPECT_EQ(email->PictureOffsetInUse(), step.offset) << step.count;
  }
  delete accessory_;
  accessory_ = nullptr;
  // The count changes while no accessory exists, so the 140 expected next can only come from
  // loading, not from UpdateDAImage.
  mail::SetMessageCount("Anna", 3);
  EXPECT_EQ(load("Anna")->PictureOffsetInUse(), 140);
}

// One setting and what the mailbox should make of it. The mark for an unwritten setting is -2
// because -1 is the default the mailbox itself uses when the setting is absent.
struct ModeCase {
  const char* what;
  int multipleSend;  // -2: not written
  bool several;
};

class MailboxModeTest : public EMailTest, public ::testing::WithParamInterface<ModeCase> {};

// Takes the mailbox through writing, reading and writing again, checking the buttons at each turn,
// then opens a letter by the route the setting allows: OK for several recipients, a grid
// activation for one.
TEST_P(MailboxModeTest, ModesAndTheOkButton) {
  const ModeCase& c = GetParam();
  for (const char* child : {"Anna", "Zoe", "Bruno"}) makeChild(child);
  if (c.multipleSend != -2) setKid("Anna", mail::kEMailSection, "MultipleSend", c.multipleSend);
  load("Anna")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  ASSERT_TRUE(mailbox && mailbox->IsReady());
  EXPECT_EQ(mailbox->MultipleSend(), c.several) << c.what;
  EXPECT_EQ(mailbox->Mode(), CMailboxWnd::kWritingMode);
  EXPECT_TRUE(mailbox->Button(CMailboxWnd::kReadMailId)->isEnabled());
  EXPECT_FALSE(mailbox->Button(CMailboxWnd::kSendMailId)->isEnabled());
  EXPECT_EQ(mailbox->Button(CMailboxWnd::kOkId)->isVisible(), c.several) << c.what;
  EXPECT_FALSE(mailbox->Button(CMailboxWnd::kOkId)->isEnabled());
  // The children were made in another order, so this also checks the sorting. Anna is offered to
  // herself, since a child may write to his or her own box.
  EXPECT_EQ(mailbox->RecipientNames(), QStringList({"Anna", "Bruno", "Zoe"}));
  mailbox->OnCommand(CMailboxWnd::kReadMailId);
  EXPECT_EQ(mailbox->Mode(), CMailboxWnd::kReadingMode);
  EXPECT_FALSE(mailbox->Button(CMailboxWnd::kReadMailId)->isEnabled());
  EXPECT_TRUE(mailbox->Button(CMailboxWnd::kSendMailId)->isEnabled());
  EXPECT_FALSE(mailbox->Button(CMailboxWnd::kOkId)->isVisible());
  mailbox->OnCommand(CMailboxWnd::kSendMailId);
  EXPECT_EQ(mailbox->Mode(), CMailboxWnd::kWritingMode);

  if (c.several) {
    // Selecting children enables OK; OK writes to the selected ones in list order.
    mailbox->RecipientGrid()->SelectItem(2, GridSelection::kControl);
    mailbox->RecipientGrid()->SelectItem(0, GridSelection::kControl);
    ASSERT_TRUE(mailbox->Button(CMailboxWnd::kOkId)->isEnabled());
    mailbox->OnCommand(CMailboxWnd::kOkId);
  } else {
    // Index 2 is Zoe in the sorted list. This route bypasses OK, which stays hidden when one
    // recipient is allowed.
    mailbox->OnGridActivate(mailbox->RecipientGrid(), 2);
  }
  auto writing = qobject_cast<QWidget*>(mailbox->OpenWindow());
  ASSERT_TRUE(writing);
  EXPECT_EQ(static_cast<CMailWriteWnd*>(writing)->Recipients(),
            c.several ? QStringList({"Anna", "Zoe"}) : QStringList({"Zoe"}));
  EXPECT_FALSE(mailbox->isEnabled());
  EXPECT_FALSE(mailbox->Button(CMailboxWnd::kOkId)->isEnabled());
  // The text box is empty and closing does not go through the Stop command, so no question is
  // asked. The mailbox must be enabled again at once.
  writing->close();
  EXPECT_TRUE(mailbox->isEnabled());
  mailbox->close();
  EXPECT_EQ(desk_.closedMessages, 1);
}

// An absent setting and a zero must behave alike; only the written 1 gives several recipients.
INSTANTIATE_TEST_SUITE_P(Cases, MailboxModeTest,
                         ::testing::Values(ModeCase{"absent", -2, false},
                                           ModeCase{"zero", 0, false}, ModeCase{"one", 1, true}));

// A page holds 2 by 2 messages, so five letters put indexes 0 to 3 on the first page and index 4
// alone on the second. Deleting it must bring back the first page.
TEST_F(EMailTest, DeletingTheOnlyMessageOfTheLastPageGoesBackAPage) {
  makeChild("Anna");
  giveLetters("Anna", 5);
  load("Anna")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  mailbox->OnCommand(CMailboxWnd::kReadMailId);
  mailbox->OnCommand(CMailboxWnd::kDownId);
  ASSERT_EQ(mailbox->MailGrid()->FirstVisibleItem(), 4);
  EXPECT_FALSE(mailbox->Button(CMailboxWnd::kDownId)->isEnabled());
  EXPECT_TRUE(mailbox->Button(CMailboxWnd::kUpId)->isEnabled());
  mailbox->OnGridActivate(mailbox->MailGrid(), 4);
  auto reading = qobject_cast<QWidget*>(mailbox->OpenWindow());
  ASSERT_TRUE(reading);
  // The preset answer replaces the question box, which would otherwise wait for a user. Here 1
  // agrees to the deletion and 0 keeps the message.
  CMailLetterWnd::SetAnswerForTests(1);
  reading->close();
  EXPECT_EQ(mailbox->MailItems().size(), 4);
  EXPECT_EQ(mailbox->MailGrid()->FirstVisibleItem(), 0);
  EXPECT_FALSE(mailbox->Button(CMailboxWnd::kUpId)->isEnabled());
  EXPECT_EQ(mail::GetMessageCount("Anna"), 4);
  QList<mail::MailRecord> records;
  mail::ReadMailStore("Anna", &records);
  ASSERT_EQ(records.size(), 4);
  // Index 0 holds "lettre 1", so index 4 was "lettre 5" and the last one left is "lettre 4".
  EXPECT_EQ(records.back().text, "lettre 4");
}

// The mailbox list and the store disagree on purpose here. Deletion has to find the message by its
// record, because its index in the list is no longer its index in the store.
TEST_F(EMailTest, ALetterArrivingWhileTheMailboxIsOpenOutlivesADeletion) {
  for (const char* child : {"Anna", "Zoe"}) makeChild(child);
  giveLetters("Anna", 2);
  load("Anna")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  mailbox->OnCommand(CMailboxWnd::kReadMailId);
  mail::MailRecord late;
  late.sender = "Zoe";
  late.firstName = "Zoe";
  late.text = "arrivée pendant la lecture";
  // Delivery goes straight to the store and does not refresh the open mailbox. Its index 0 is
  // still "lettre 1", while the store now begins with the late letter.
  ASSERT_TRUE(mail::DeliverMail("Anna", late));
  mailbox->OnGridActivate(mailbox->MailGrid(), 0);
  CMailLetterWnd::SetAnswerForTests(1);
  mailbox->OpenWindow()->close();
  QList<mail::MailRecord> records;
  ASSERT_EQ(mail::ReadMailStore("Anna", &records), mail::StoreState::kRead);
  QStringList texts;
  for (const mail::MailRecord& record : records) texts.append(record.text);
  // Removing the store's first record by index would have lost the late letter. Only "lettre 1"
  // may be missing, and the count falls from 3 to 2.
  EXPECT_EQ(texts, QStringList({"arrivée pendant la lecture", "lettre 2"}));
  EXPECT_EQ(mail::GetMessageCount("Anna"), 2);
}

TEST_F(EMailTest, ClosingTheReadingWindowWithNoKeepsTheMessage) {
  makeChild("Anna");
  giveLetters("Anna", 2);
  load("Anna")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  mailbox->OnCommand(CMailboxWnd::kReadMailId);
  mailbox->OnGridActivate(mailbox->MailGrid(), 0);
  auto reading = static_cast<CMailReadWnd*>(mailbox->OpenWindow());
  EXPECT_EQ(reading->TextBox()->toPlainText(), "lettre 1");
  EXPECT_TRUE(reading->TextBox()->isReadOnly());
  // With 0 the question is declined, so the list and the stored count both stay at 2.
  CMailLetterWnd::SetAnswerForTests(0);
  reading->close();
  EXPECT_EQ(mailbox->MailItems().size(), 2);
  EXPECT_EQ(mail::GetMessageCount("Anna"), 2);
  EXPECT_TRUE(mailbox->isEnabled());
}

TEST_F(EMailTest, AFullChildIsOfferedAgainAfterDeletingOne) {
  for (const char* child : {"Anna", "Zoe"}) makeChild(child);
  // With 19 messages Anna is full and is left out of the recipients, even in her own mailbox.
  giveLetters("Anna", 19);
  load("Anna")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  EXPECT_EQ(mailbox->RecipientNames(), QStringList({"Zoe"}));
  mailbox->OnCommand(CMailboxWnd::kReadMailId);
  mailbox->OnGridActivate(mailbox->MailGrid(), 0);
  CMailLetterWnd::SetAnswerForTests(1);
  mailbox->OpenWindow()->close();
  EXPECT_EQ(mail::GetMessageCount("Anna"), 18);
  // One deletion brings the count to 18, below the limit. The recipients are worked out after the
  // store is updated, so Anna is back at once, and the tile count shows that the grid was rebuilt
  // too.
  EXPECT_EQ(mailbox->RecipientNames(), QStringList({"Anna", "Zoe"}));
  EXPECT_EQ(mailbox->RecipientGrid()->ItemCount(), 2);
}

TEST_F(EMailTest, SendingDeliversShowsTheWaitBoxAndCloses) {
  // The name is split at the underscore, which the record's first and last names check below.
  // Sorted, Anna_Martin is 0 and Zoe is 1.
  for (const char* child : {"Anna_Martin", "Zoe"}) makeChild(child);
  load("Anna_Martin")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  mailbox->OnGridActivate(mailbox->RecipientGrid(), 1);
  auto writing = static_cast<CMailWriteWnd*>(mailbox->OpenWindow());
  ASSERT_TRUE(writing);
  writing->TextBox()->setPlainText(QString::fromUtf8("Salut Zoé\n\t<b>x</b>"));
  writing->OnCommand(CMailWriteWnd::kSendId);
  QList<mail::MailRecord> records;
  ASSERT_EQ(mail::ReadMailStore("Zoe", &records), mail::StoreState::kRead);
  ASSERT_EQ(records.size(), 1);
  // Only the line break changes, from one character to two. The tab and the tags must arrive as
  // typed, since the letter is plain text.
  EXPECT_EQ(records[0].text, QString::fromUtf8("Salut Zoé\r\n\t<b>x</b>"));
  EXPECT_EQ(records[0].sender, "Anna_Martin");
  EXPECT_EQ(records[0].firstName, "Anna");
  EXPECT_EQ(records[0].lastName, "Martin");
  // The ending fits both "a.m." and "p.m.", so the test passes at any hour.
  EXPECT_TRUE(records[0].time.endsWith(".m."));
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 1);
  EXPECT_TRUE(writing->IsClosingTimerActive());
  ASSERT_TRUE(writing->WaitBox());
  EXPECT_TRUE(writing->WaitBox()->isVisible());
  EXPECT_FALSE(writing->isEnabled());
  // A second press while the wait box shows sends nothing more.
  writing->OnCommand(CMailWriteWnd::kSendId);
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 1);
  // The window may be deleted once it closes, so the wait goes through a guarded pointer and
  // accepts either a deleted or a hidden window. The limit of 4000 ms is twice the closing delay.
  QPointer<QWidget> guard(writing);
  QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->isVisible(), 4000);
  EXPECT_TRUE(mailbox->isEnabled());
}

TEST_F(EMailTest, EmptyTextAsksAndStopWithTextAsks) {
  for (const char* child : {"Anna", "Zoe"}) makeChild(child);
  load("Anna")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  mailbox->OnGridActivate(mailbox->RecipientGrid(), 1);
  auto writing = static_cast<CMailWriteWnd*>(mailbox->OpenWindow());
  // Declining the question about an empty letter must deliver nothing and start no timer.
  CMailLetterWnd::SetAnswerForTests(0);
  writing->OnCommand(CMailWriteWnd::kSendId);
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 0);
  EXPECT_FALSE(writing->IsClosingTimerActive());
  writing->TextBox()->setPlainText("x");
  // There is text now and the preset answer is still 0, so Stop asks, is refused and leaves the
  // window open.
  writing->OnCommand(CMailLetterWnd::kStopId);
  EXPECT_TRUE(writing->isVisible());
  CMailLetterWnd::SetAnswerForTests(1);
  writing->TextBox()->clear();
  writing->OnCommand(CMailWriteWnd::kSendId);
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 1);
  // This close comes before the two seconds are over, so the timer can only be idle because
  // closeEvent stopped it.
  writing->close();
  EXPECT_FALSE(writing->IsClosingTimerActive());
}

TEST_F(EMailTest, AReplyToOneselfKeepsTheMessageBeingRead) {
  makeChild("Anna");
  // The third argument makes Anna the sender of her own letters, so a reply goes back into the
  // mailbox that is open.
  giveLetters("Anna", 2, "Anna");
  load("Anna")->DoAction();
  CMailboxWnd* mailbox = accessory_->MailboxWindow();
  mailbox->OnCommand(CMailboxWnd::kReadMailId);
  mailbox->OnGridActivate(mailbox->MailGrid(), 1);
  auto reading = static_cast<CMailReadWnd*>(mailbox->OpenWindow());
  reading->OnCommand(CMailReadWnd::kReplyId);
  EXPECT_FALSE(reading->isEnabled());
  CMailWriteWnd* reply = nullptr;
  // The mailbox's OpenWindow still gives the reading window, so the reply is looked for among the
  // top-level windows. Hidden ones are skipped, as a closed window may still be in the list.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto w = dynamic_cast<CMailWriteWnd*>(window); w && w->isVisible()) reply = w;
  }
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Recipients(), QStringList({"Anna"}));
  reply->TextBox()->setPlainText("réponse");
  reply->OnCommand(CMailWriteWnd::kSendId);
  EXPECT_EQ(mailbox->MailItems().size(), 3);
  // The list is now the reply, "lettre 1" and "lettre 2". The message being read went from index 1
  // to 2, and the index has to follow it.
  EXPECT_EQ(mailbox->ReadingIndex(), 2);
  EXPECT_EQ(static_cast<CMailIconForGrid*>(mailbox->MailItems()[2])->m_text, "lettre 2");
  // The reload freed the items the mailbox had when the reading window opened. The text is still
  // there because that window works on its own copy.
  EXPECT_EQ(reading->Item().m_text, "lettre 2");
  reply->close();
  EXPECT_TRUE(reading->isEnabled());
  CMailLetterWnd::SetAnswerForTests(1);
  reading->close();
  ASSERT_EQ(mailbox->MailItems().size(), 2);
  EXPECT_EQ(static_cast<CMailIconForGrid*>(mailbox->MailItems()[0])->m_text,
            QString::fromUtf8("réponse"));
  // Index 2 was removed, which leaves the reply and "lettre 1". With the old index 1, "lettre 1"
  // would have been deleted instead.
  EXPECT_EQ(static_cast<CMailIconForGrid*>(mailbox->MailItems()[1])->m_text, "lettre 1");
}

// The reading and the writing window open over the whole mailbox, at every scale: the child
// never sees the mailbox's Stop button beside the letter's.
TEST_F(EMailTest, TheLetterWindowsCoverTheMailbox) {
  for (const char* child : {"Anna", "Zoe"}) makeChild(child);
  giveLetters("Anna", 1);
  for (int scale : {1, 2}) {
    // The scale is set before loading, because the mailbox takes it when it is built.
    info_.scale = scale;
    load("Anna")->DoAction();
    CMailboxWnd* mailbox = accessory_->MailboxWindow();
    const QRect under = mailbox->frameGeometry();
    mailbox->OnGridActivate(mailbox->RecipientGrid(), 1);
    QWidget* writing = mailbox->OpenWindow();
    EXPECT_TRUE(writing->frameGeometry().contains(under)) << scale;
    writing->close();
    mailbox->OnCommand(CMailboxWnd::kReadMailId);
    mailbox->OnGridActivate(mailbox->MailGrid(), 0);
    QWidget* reading = mailbox->OpenWindow();
    EXPECT_TRUE(reading->frameGeometry().contains(under)) << scale;
    // Declining keeps Anna's only letter, which the round at scale 2 still has to open.
    CMailLetterWnd::SetAnswerForTests(0);
    reading->close();
    mailbox->close();
    // The accessory is deleted so that the next round loads a new one at its own scale. The
    // pointer is cleared because it would otherwise refer to a deleted object.
    delete accessory_;
    accessory_ = nullptr;
  }
}

TEST_F(EMailTest, ThePrinterButtonOnlyWhenPrintingIsAllowed) {
  for (const char* child : {"Anna", "Zoe"}) makeChild(child);
  giveLetters("Anna", 1);
  for (int allowed : {0, 1}) {
    // The setting is written before the accessory and its windows are made, so each round sees its
    // own value.
    setKid("Anna", GetKidIniSection(), "IsPrintingAllowed", allowed);
    load("Anna")->DoAction();
    CMailboxWnd* mailbox = accessory_->MailboxWindow();
    mailbox->OnGridActivate(mailbox->RecipientGrid(), 1);
    auto writing = static_cast<CMailLetterWnd*>(mailbox->OpenWindow());
    // A forbidden printer button is not created at all rather than disabled, so looking it up
    // gives null. The reading window below must follow the same rule.
    EXPECT_EQ(writing->Button(CMailLetterWnd::kPrinterId) != nullptr, allowed == 1);
    writing->close();
    mailbox->OnCommand(CMailboxWnd::kReadMailId);
    mailbox->OnGridActivate(mailbox->MailGrid(), 0);
    auto reading = static_cast<CMailLetterWnd*>(mailbox->OpenWindow());
    EXPECT_EQ(reading->Button(CMailLetterWnd::kPrinterId) != nullptr, allowed == 1);
    // The letter has to survive the first round, since the second one opens it again.
    CMailLetterWnd::SetAnswerForTests(0);
    reading->close();
    mailbox->close();
    delete accessory_;
    accessory_ = nullptr;
  }
}

}  // namespace
}  // namespace jv::test
