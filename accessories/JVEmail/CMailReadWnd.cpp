/*
 * Shows one message read-only, with its sender in the header and buttons to stop, reply and print.
 * The constructor makes its own mail item from the given icon, and the header, the reply and
 * printing use that item. Stop only calls close(), so closeEvent is where the child is asked about
 * deleting the message, a Yes is passed to the mailbox as an event, and the owner is given back.
 */
#include "CMailReadWnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include "CFieldEdit.h"
#include "CImage.h"
#include "CMailIconForGrid.h"
#include "CMailWriteWnd.h"
#include "CMailboxWnd.h"
#include "EmailMessages.h"
#include "MailStore.h"
#include "MessageEvent.h"
#include "PrintMail.h"
#include "PrintRun.h"

CMailReadWnd::CMailReadWnd(QString child, int scale, const LOGFONTA* font,
                           const CMailIconForGrid* item, jv::ResourceModule library,
                           CMailboxWnd* mailbox)
    : CMailLetterWnd(std::move(child), scale, font, std::move(library), mailbox),
      m_item(jv::mail::MakeMailItem(jv::mail::RecordOf(*item), 1, font)),
      m_mailbox(mailbox) {
  setWindowTitle(QStringLiteral("EMail message reading Window"));
  // replace() works in place, so it runs on a copy and m_item keeps its own line ends.
  QString text = m_item->m_text;
  Build(
      {{kStopId, "Stop Button of EMail reading window", 1200, 1201, 0, MailButtonSpec::kBottomLeft},
       {kReplyId, "Reply Button of EMail Read Window", 2550, 2551, 2552, {118, 359}},
       {kPrinterId, "Printer Button of EMail reading window", 9050, 9051, 0,
        MailButtonSpec::kBottomRight}},
      true, text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  DrawHeader([this](QPainter& painter, int h) {
    painter.drawText(QRect(40, 40, 200, h), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("de : "));
    // The size is taken at scale 1 because the header is drawn into the unscaled picture. With w =
    // 40 the names start at x = 90 and have 256 - 80 = 176 pixels of room.
    const int w = m_item->GetPaintSize(1).width();
    if (CImage* picture = m_item->GetPicture(); picture && picture->IsLoaded()) {
      painter.drawImage(QRect(45, h + 44, w, w), picture->Bitmap());
    }
    WriteNames(painter, m_item->m_firstName, m_item->m_lastName, w + 50, h + 44, 256 - (w + 40));
  });
}

CMailReadWnd::~CMailReadWnd() {
  delete m_reply.data();
}

void CMailReadWnd::OnCommand(int id) {
  switch (id) {
    case kStopId:
      close();
      break;
    case kReplyId: {
      auto reply = new CMailWriteWnd({m_item->m_sender}, m_child, m_scale, m_font, m_library, true,
                                     m_mailbox, this);
      setEnabled(false);
      reply->show();
      break;
    }
    case kPrinterId:
      setEnabled(false);
      jv::mail::RunPrint(this, m_textBox, QStringLiteral("E-Mail"), [this](QPrinter* printer) {
        jv::mail::PrintMail(printer, m_textBox, m_item.get(), {});
      });
      break;
    default:
      break;
  }
}

void CMailReadWnd::closeEvent(QCloseEvent* event) {
  if (!m_closed) {
    // sendEvent returns only after the mailbox has handled the event, so that comes before the
    // owner is enabled again. A No sends nothing, and the window closes either way.
    if (Ask(kDeleteQuestion) && m_mailbox) {
      jv::MessageEvent remove(jv::MessageEvent::privateType(WM_DELETEMAIL));
      QCoreApplication::sendEvent(m_mailbox, &remove);
    }
    GiveBackOwner();
  }
  event->accept();
}
