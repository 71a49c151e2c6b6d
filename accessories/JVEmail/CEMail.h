// The e-mail accessory: a mailbox on the child's desk, empty or with mail waiting, whose click
// opens the mailbox window.
#pragma once

#include <QPointer>

#include "CAccessory.h"

class CMailboxWnd;

class CEMail : public CAccessory {
 public:
  // The desk pictures of the mailbox: empty, and with mail waiting.
  static constexpr int kEmptyOffset = 130;
  static constexpr int kMailOffset = 140;

  explicit CEMail(QWidget* deskWindow);
  ~CEMail() override;

  // The base load with the picture of mail waiting when the child has messages.
  bool Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
            int soundOffset, QPoint position, int mode, QString alternateProgram,
            jv::ResourceModule theme, jv::ResourceModule library) override;
  // Opens the mailbox window over the desk; gives the desk back at once when it cannot.
  void DoAction() override;

  // Brings the desk picture in line with the child's message count.
  void UpdateDAImage();
  // Called by the mailbox window as it closes: the picture, then the desk back.
  void MailboxClosed();

  int PictureOffsetInUse() const { return m_offsetInUse; }
  CMailboxWnd* MailboxWindow() const { return m_mailbox; }
  const QString& KidName() const { return m_kidName; }

 private:
  int m_offsetInUse = 0;
  jv::ResourceModule m_theme;
  QPointer<CMailboxWnd> m_mailbox;
};
