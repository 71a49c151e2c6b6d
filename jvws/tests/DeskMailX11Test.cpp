// A letter from one child to another through their real desks on the test X server, with the
// shipped e-mail library, by mouse and keys: Anna writes to Zoé from her mailbox; Zoé's desk
// shows mail waiting; Zoé reads the letter, keeps it, then deletes it. Screenshots
// build/screenshots/mail-mailbox.png, mail-write.png, mail-read.png and mail-desk.png.
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "CArtBitmapWnd.h"
#include "CConfirmationDlg.h"
#include "CFieldEdit.h"
#include "CMailGridWnd.h"
#include "DeskAccessoriesFixture.h"
#include "KidPicture.h"
#include "MailRecipients.h"
#include "MailStore.h"

namespace jv::test {
namespace {

constexpr int kMailboxStop = 1200;
constexpr int kMailboxReadMail = 2530;
constexpr int kLetterStop = 1200;
constexpr int kLetterSend = 2080;
// The desk pictures of the mailbox, after the theme's picture base: empty, mail waiting.
constexpr int kEmptyMailbox = 130;
constexpr int kMailWaiting = 140;

// A child's own picture: a disc on a colour of its own.
void GivePicture(const std::string& folder, QColor colour) {
  QImage picture(48, 48, QImage::Format_RGB32);
  picture.fill(colour);
  QPainter painter(&picture);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(10, 8, 28, 28));
  painter.end();
  const QString path = QString::fromStdString(GetChildrenFolder() + folder + "/KidIcon.bmp");
  CImage(picture.convertToFormat(QImage::Format_Indexed8)).SaveFile(path);
  ASSERT_TRUE(QFileInfo(path).isFile());
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
         std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// Whether `picture`, enlarged `scale` times, shows somewhere in `shot` (a few pixels may differ
// where the enlargement smooths its edges).
bool Shows(const QImage& shot, const QImage& picture, int scale) {
  const QImage needle =
      picture.convertToFormat(QImage::Format_RGB32).scaled(picture.size() * scale);
  const int allowed = needle.width() * needle.height() / 20;
  for (int y = 0; y + needle.height() <= shot.height(); ++y) {
    for (int x = 0; x + needle.width() <= shot.width(); ++x) {
      int differ = 0;
      for (int v = 0; differ <= allowed && v < needle.height(); ++v) {
        for (int u = 0; differ <= allowed && u < needle.width(); ++u) {
          differ += !Near(shot.pixel(x + u, y + v), needle.pixel(u, v));
        }
      }
      if (differ <= allowed) return true;
    }
  }
  return false;
}

// The share of the pixels of `shot` that are those of `picture`.
double Likeness(const QImage& shot, const QImage& picture) {
  const QImage other = picture.convertToFormat(QImage::Format_RGB32);
  if (other.size() != shot.size()) return 0;
  int same = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) same += Near(shot.pixel(x, y), other.pixel(x, y));
  }
  return double(same) / (shot.width() * shot.height());
}

// Answers the next picture question with its Yes or No button, clicked once it shows.
void AnswerNextQuestion(bool yes) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, yes] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* question = dynamic_cast<CConfirmationDlg*>(window);
      if (!question || !question->isVisible() || !question->windowHandle()->isExposed()) continue;
      timer->stop();
      timer->deleteLater();
      QTest::qWait(200);
      if (!clickUntilHidden(yes ? question->GetYesButton() : question->GetNoButton())) {
        ADD_FAILURE() << "the question did not take the click";
        question->reject();
      }
      return;
    }
  });
  timer->start(100);
}

// The picture grid of a mailbox that shows: the recipients or the messages.
CMailGridWnd* ShownGrid(const QWidget* mailbox) {
  for (CMailGridWnd* grid : ChildrenOf<CMailGridWnd>(mailbox)) {
    if (grid->isVisible()) return grid;
  }
  return nullptr;
}

class DeskMailX11Test : public DeskAccessoriesTest {
 protected:
  // A shown top-level window other than the desk's and those given.
  QWidget* NewWindow(std::initializer_list<const QWidget*> known) const {
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != main_.get() && window != main_->DeskWin() &&
                std::find(known.begin(), known.end(), window) == known.end() &&
                !dynamic_cast<CArtBitmapWnd*>(window)) {
              found = window;
              return true;
            }
          }
          return false;
        },
        5000);
    return found && waitExposed(*found) ? found : nullptr;
  }
  void Click(const QWidget* window, int id) {
    CImageButton* button = ButtonOf(window, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    clickAt(ScreenPoint(button, button->rect().center()));
  }
  // The mailbox on the desk's screen, and how much it looks like its picture at `offset`.
  static QImage MailboxOnScreen(CDeskWin* desk) {
    return Screen().copy(OnScreen(desk, AccessoryOf(desk, kEMailAccessory)->GetRect()));
  }
  static double LooksLike(CDeskWin* desk, const QImage& shown, int offset) {
    const QImage picture =
        CImage(unsigned(desk->Theme().Layout().pictureBase + offset), desk->Theme().ThemeModule())
            .Bitmap();
    return Likeness(shown, picture.scaled(picture.size() * desk->GetScale()));
  }
};

TEST_F(DeskMailX11Test, AnnaWritesToZoeWhoReadsKeepsAndDeletesTheLetter) {
  if (!OnTestServer()) GTEST_SKIP() << "no test X server";
  AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
  AddKid("Zoé");
  GivePicture("Anna_Martin", QColor(220, 90, 90));
  GivePicture("Zoé", QColor(90, 150, 220));
  const QString zoe = QString::fromUtf8("Zoé");

  // Anna's desk: the guest is first, then Anna and Zoé.
  CDeskWin* desk = OpenDesk(1);
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(desk->Kid()->m_folderName, "Anna_Martin");
  const QImage emptyMailbox = MailboxOnScreen(desk);
  EXPECT_GT(LooksLike(desk, emptyMailbox, kEmptyMailbox),
            LooksLike(desk, emptyMailbox, kMailWaiting));

  // Her mailbox, in the writing mode: she picks Zoé.
  ClickAccessory(desk, kEMailAccessory);
  QWidget* mailbox = WaitForAccessoryWindow();
  ASSERT_NE(mailbox, nullptr);
  EXPECT_TRUE(desk->InAccessoryMode());
  ASSERT_TRUE(Screen().copy(mailbox->frameGeometry()).save(screenshotPath("mail-mailbox.png")));
  const QStringList recipients =
      mail::GetMailRecipients(mail::BuildKidFolderList(), mail::kEMailId);
  CMailGridWnd* grid = ShownGrid(mailbox);
  ASSERT_NE(grid, nullptr);
  const int cell = int(recipients.indexOf(zoe));
  ASSERT_GE(cell, 0);
  ASSERT_GT(grid->CellRects().size(), cell);
  clickAt(ScreenPoint(grid, grid->CellRects()[cell].center()));

  // The letter, typed into the writing window: a line break, a tab, accents and markup.
  QWidget* writing = NewWindow({mailbox});
  ASSERT_NE(writing, nullptr);
  EXPECT_FALSE(mailbox->isEnabled());
  auto* textBox = ChildOf<CFieldEdit>(writing);
  ASSERT_NE(textBox, nullptr);
  clickAt(ScreenPoint(textBox, textBox->rect().center()));
  QTest::qWait(100);
  const QString letter = QString::fromUtf8("Bonjour Zoé !\n\tÀ demain, <b>x</b>");
  typeText(letter);
  ASSERT_EQ(textBox->toPlainText(), letter);
  ASSERT_TRUE(Screen().copy(writing->frameGeometry()).save(screenshotPath("mail-write.png")));
  QPointer<QWidget> writingGuard(writing);
  Click(writing, kLetterSend);
  // The wait box, then the mailbox again.
  EXPECT_TRUE(QTest::qWaitFor(
      [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (dynamic_cast<CArtBitmapWnd*>(window) && window->isVisible()) return true;
        }
        return false;
      },
      2000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !writingGuard || !writingGuard->isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox->isEnabled(); }, 2000));
  EXPECT_EQ(mail::GetMessageCount(zoe), 1);
  Click(mailbox, kMailboxStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  EXPECT_FALSE(desk->InAccessoryMode());
  LeaveDesk(desk);

  // Zoé's desk: mail waiting.
  desk = OpenDesk(2);
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(desk->Kid()->m_folderName, zoe.toStdString());
  const QImage waiting = MailboxOnScreen(desk);
  EXPECT_GT(LooksLike(desk, waiting, kMailWaiting), LooksLike(desk, waiting, kEmptyMailbox));
  const QRect around = OnScreen(desk, AccessoryOf(desk, kEMailAccessory)->GetRect())
                           .adjusted(-60, -60, 60, 60)
                           .intersected(desk->frameGeometry());
  ASSERT_TRUE(Screen().copy(around).save(screenshotPath("mail-desk.png")));

  // She reads it: exactly as typed, from Anna with her picture and names.
  ClickAccessory(desk, kEMailAccessory);
  mailbox = WaitForAccessoryWindow();
  ASSERT_NE(mailbox, nullptr);
  Click(mailbox, kMailboxReadMail);
  QTest::qWait(200);
  grid = ShownGrid(mailbox);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->ItemCount(), 1);
  clickAt(ScreenPoint(grid, grid->CellRects()[0].center()));
  QWidget* reading = NewWindow({mailbox});
  ASSERT_NE(reading, nullptr);
  textBox = ChildOf<CFieldEdit>(reading);
  ASSERT_NE(textBox, nullptr);
  EXPECT_EQ(textBox->toPlainText(), letter);
  EXPECT_TRUE(textBox->isReadOnly());
  const QImage read = Screen().copy(reading->frameGeometry());
  ASSERT_TRUE(read.save(screenshotPath("mail-read.png")));
  CImage annasPicture;
  mail::LoadKidPicture(QStringLiteral("Anna_Martin"), &annasPicture);
  ASSERT_TRUE(annasPicture.IsLoaded());
  EXPECT_TRUE(Shows(read.copy(0, 0, read.width(), read.height() / 3), annasPicture.Bitmap(),
                    desk->GetScale()));
  QList<mail::MailRecord> stored;
  ASSERT_EQ(mail::ReadMailStore(zoe, &stored), mail::StoreState::kRead);
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].sender, "Anna_Martin");
  EXPECT_EQ(stored[0].firstName, "Anna");
  EXPECT_EQ(stored[0].lastName, "Martin");
  EXPECT_EQ(stored[0].picture, mail::KidPicturePath(QStringLiteral("Anna_Martin")));

  // Closed, she keeps it (No) ...
  QPointer<QWidget> readingGuard(reading);
  AnswerNextQuestion(false);
  Click(reading, kLetterStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !readingGuard || !readingGuard->isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox->isEnabled(); }, 2000));
  EXPECT_EQ(mail::GetMessageCount(zoe), 1);
  ASSERT_EQ(ShownGrid(mailbox)->ItemCount(), 1);

  // ... then reads it again and deletes it (Yes).
  clickAt(ScreenPoint(grid, grid->CellRects()[0].center()));
  reading = NewWindow({mailbox});
  ASSERT_NE(reading, nullptr);
  readingGuard = reading;
  AnswerNextQuestion(true);
  Click(reading, kLetterStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !readingGuard || !readingGuard->isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox->isEnabled(); }, 2000));
  EXPECT_EQ(mail::GetMessageCount(zoe), 0);
  ASSERT_EQ(mail::ReadMailStore(zoe, &stored), mail::StoreState::kRead);
  EXPECT_TRUE(stored.isEmpty());
  EXPECT_EQ(ShownGrid(mailbox)->ItemCount(), 0);

  // Her mailbox shows empty again.
  Click(mailbox, kMailboxStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  movePointer(ScreenPoint(desk, QPoint(4, 4)));
  EXPECT_FALSE(desk->InAccessoryMode());
  const QImage emptyAgain = MailboxOnScreen(desk);
  EXPECT_GT(LooksLike(desk, emptyAgain, kEmptyMailbox), LooksLike(desk, emptyAgain, kMailWaiting));
}

}  // namespace
}  // namespace jv::test
