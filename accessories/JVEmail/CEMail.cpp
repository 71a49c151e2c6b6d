/*
 * Keeps the mailbox on the child's desk in step with the mail: Load picks the picture from the
 * message count, and UpdateDAImage swaps it when that count has gone to or from zero. A click
 * creates one CMailboxWnd or raises the one already open. MailboxClosed refreshes the picture and
 * tells the desk window, also when the new window could not get ready.
 */
#include "CEMail.h"

#include <QApplication>
#include <QCoreApplication>

#include "AccessoryEntryPoints.h"
#include "AccessoryMessages.h"
#include "CImage.h"
#include "CMailboxWnd.h"
#include "MailRecipients.h"
#include "MessageEvent.h"

JV_ACCESSORY_ENTRY_POINTS(CEMail);

CEMail::CEMail(QWidget* deskWindow) : CAccessory(deskWindow, kEMailAccessory) {}

CEMail::~CEMail() {
  delete m_mailbox.data();
}

bool CEMail::Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName,
                  int pictureOffset, int soundOffset, QPoint position, int mode,
                  QString alternateProgram, jv::ResourceModule theme, jv::ResourceModule library) {
  const int offset = jv::mail::GetMessageCount(kidName) > 0 ? kMailOffset : pictureOffset;
  // The theme goes in as a copy because m_theme still needs it for later pictures; kidName is
  // moved only after its messages were counted.
  CAccessory::Load(deskWindow, deskInfo, std::move(kidName), offset, soundOffset, position, mode,
                   std::move(alternateProgram), theme, std::move(library));
  m_theme = std::move(theme);
  m_offsetInUse = offset;
  return true;
}

void CEMail::UpdateDAImage() {
  const int count = jv::mail::GetMessageCount(m_kidName);
  int offset = m_offsetInUse;
  // Only 130 and 140 replace each other; another offset in use stays as it is.
  if (count == 0 && m_offsetInUse == kMailOffset) offset = kEmptyOffset;
  if (count > 0 && m_offsetInUse == kEmptyOffset) offset = kMailOffset;
  if (offset == m_offsetInUse) return;
  m_offsetInUse = offset;
  // The pressed picture lies right after the normal one, so 140 goes with 141.
  for (auto [picture, at] :
       {std::pair{&m_picture, offset}, std::pair{&m_pressedPicture, offset + 1}}) {
    auto image = std::make_unique<CImage>();
    image->Create(m_deskInfo.deskNumber, m_deskInfo.pictureBase, m_accessoryId, at, m_theme,
                  m_library);
    image->Mask();
    *picture = std::move(image);
  }
}

void CEMail::DoAction() {
  if (m_mailbox) {
    m_mailbox->raise();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_mailbox = new CMailboxWnd(this, m_kidName, GetScale());
  QApplication::restoreOverrideCursor();
  if (!m_mailbox->IsReady()) {
    delete m_mailbox.data();
    MailboxClosed();
    return;
  }
  m_mailbox->show();
}

void CEMail::MailboxClosed() {
  UpdateDAImage();
  if (m_deskWindow) {
    jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
    QCoreApplication::sendEvent(m_deskWindow, &closed);
  }
}
