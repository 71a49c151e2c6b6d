/*
 * Lays out a letter being written, delivers it and winds the window down. The constructor hands
 * the header drawing to the base class and prepares a single-shot timer. Send stores one record
 * per recipient, then disables the window and starts that timer, whose timeout closes the wait
 * picture and the window. While the timer runs, another send is ignored. Closing passes through
 * closeEvent, which stops the timer and gives the owner back.
 */
#include "CMailWriteWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QPainter>
#include <QPrinter>

#include "CArtBitmapWnd.h"
#include "CFieldEdit.h"
#include "CImage.h"
#include "CMailboxWnd.h"
#include "KidPicture.h"
#include "LineLimiter.h"
#include "MailNames.h"
#include "MailStore.h"
#include "PrintMail.h"
#include "PrintRun.h"

namespace {

constexpr int kHeaderLines = 4;
const QString kToWord = QString::fromUtf8("à :");

}  // namespace

CMailWriteWnd::CMailWriteWnd(QStringList recipients, QString child, int scale, const LOGFONTA* font,
                             jv::ResourceModule library, bool reply, CMailboxWnd* mailbox,
                             QWidget* owner)
    : CMailLetterWnd(std::move(child), scale, font, std::move(library), owner),
      m_recipients(std::move(recipients)),
      m_reply(reply),
      m_mailbox(mailbox),
      m_waitPicture(std::make_unique<CImage>(kWaitPicture, m_library)) {
  setWindowTitle(QStringLiteral("EMail Send message window"));
  Build({{kStopId, "Stop Button of EMail Send window", 1200, 1201, 0, MailButtonSpec::kBottomLeft},
         {kSendId, "Send Button of EMail Send Window", 2080, 2081, 2081, {118, 359}},
         {kPrinterId, "Printer Button of EMail send window", 9050, 9051, 0,
          MailButtonSpec::kBottomRight}},
        false, QString());
  new LineLimiter(m_textBox);
  DrawHeader([this](QPainter& painter, int h) { DrawRecipients(painter, h); });
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    if (m_waitBox) m_waitBox->CloseWindow();
    close();
  });
}

CMailWriteWnd::~CMailWriteWnd() {
  // The box was built on a raw pointer to m_waitPicture, which is destroyed right after this body,
  // so the box goes first. If it is already gone the QPointer reads null and the delete does
  // nothing.
  delete m_waitBox.data();
}

void CMailWriteWnd::DrawRecipients(QPainter& painter, int h) {
  painter.drawText(QRect(40, 40, 200, h), Qt::AlignLeft | Qt::AlignTop, kToWord);
  if (m_recipients.size() == 1) {
    CImage picture;
    jv::mail::LoadKidPicture(m_recipients.front(), &picture);
    if (picture.IsLoaded()) painter.drawImage(QRect(45, h + 44, 48, 48), picture.Bitmap());
    WriteNames(painter, jv::mail::GetFirstName(m_recipients.front()),
               jv::mail::GetLastName(m_recipients.front()), 48 + 50, h + 44, 256 - 88);
    return;
  }
  // Several recipients, or none, share the lines to the right of the word. With a word 20 wide at
  // scale 1, left is 62 and 194 remain for the names.
  const QFontMetrics metrics(painter.font());
  const int left = 40 + metrics.horizontalAdvance(kToWord) + 2 * m_scale;
  const int width = 256 - left;
  const QList<jv::mail::HeaderLine> lines = jv::mail::RecipientHeaderLines(
      m_recipients, kHeaderLines,
      [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; });
  int top = 40;
  for (const jv::mail::HeaderLine& line : lines) {
    painter.save();
    int y = top;
    if (line.smallFont) {
      QFont small = painter.font();
      // Ten points at 96 dots per inch: 960 / 72 gives 13 pixels in integer arithmetic. The save
      // and restore around the line keep this font from reaching the next one.
      small.setPixelSize(10 * 96 / 72);
      painter.setFont(small);
      y += 2;
    }
    painter.drawText(QRect(left, y, width, h), Qt::AlignLeft | Qt::AlignTop, line.text);
    painter.restore();
    top += h + 2;
  }
}

void CMailWriteWnd::OnCommand(int id) {
  switch (id) {
    case kStopId:
      // An empty letter closes without a question. With text, a refusal puts the child back in the
      // text box and nothing is lost.
      if (!m_textBox->toPlainText().isEmpty() && !Ask(kDeleteQuestion)) {
        m_textBox->setFocus();
        return;
      }
      close();
      break;
    case kSendId:
      Send();
      break;
    case kPrinterId:
      setEnabled(false);
      jv::mail::RunPrint(this, m_textBox, QStringLiteral("E-Mail"), [this](QPrinter* printer) {
        jv::mail::PrintMail(printer, m_textBox, nullptr, m_recipients);
      });
      break;
    default:
      break;
  }
}

void CMailWriteWnd::Send() {
  if (m_timer.isActive()) return;
  QString text = m_textBox->toPlainText();
  if (text.isEmpty() && !Ask(kSendEmptyQuestion)) {
    m_textBox->setFocus();
    return;
  }
  // The weekday and the time come from this one reading of the clock, so they agree even at
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  jv::mail::MailRecord message;
  message.picture = jv::mail::KidPicturePath(m_child);
  message.sender = m_child;
  message.text = text.replace(u'\n', QStringLiteral("\r\n"));
  message.weekday = jv::mail::MailWeekday(now);
  message.time = jv::mail::MailTimeText(now.time());
  message.firstName = jv::mail::GetFirstName(m_child);
  message.lastName = jv::mail::GetLastName(m_child);
  bool toSelf = false;
  for (const QString& recipient : m_recipients) {
    jv::mail::DeliverMail(recipient, message);
    if (recipient == m_child) toSelf = true;
  }
  // Nothing was delivered, so the window stays open and enabled and no timer starts.
  if (m_recipients.isEmpty()) return;
  // The picture is optional: without it the window still closes after the delay. The box is 10
  // larger each way before scaling, so a 100 by 50 picture at scale 2 gets 220 by 120.
  if (m_waitPicture->IsLoaded()) {
    m_waitBox = new CArtBitmapWnd(m_waitPicture.get(),
                                  (m_waitPicture->GetSize() + QSize(10, 10)) * m_scale, this);
    m_waitBox->repaint();
  }
  setEnabled(false);
  QApplication::beep();
  m_timer.start(kClosingDelay);
  if (m_mailbox) m_mailbox->RefreshAfterSend(toSelf, m_reply);
}

void CMailWriteWnd::closeEvent(QCloseEvent* event) {
  // The window can be closed before the delay has run out; a timer left running would call close a
  // second time.
  m_timer.stop();
  if (m_waitBox) m_waitBox->CloseWindow();
  GiveBackOwner();
  event->accept();
}
