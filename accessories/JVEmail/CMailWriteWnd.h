// The writing window: "à :" with the recipients, a text box that holds only what it shows,
// Send, Print and Stop. Sending delivers the letter into every recipient's store, shows the
// wait picture for two seconds and closes the window.
#pragma once

#include <QStringList>
#include <QTimer>
#include <memory>

#include "CArtBitmapWnd.h"
#include "CMailLetterWnd.h"
class CImage;
class CMailboxWnd;

class CMailWriteWnd : public CMailLetterWnd {
 public:
  enum { kSendId = 2080 };
  static constexpr unsigned kDeleteQuestion = 1094;
  static constexpr unsigned kSendEmptyQuestion = 2527;
  static constexpr unsigned kWaitPicture = 1095;
  static constexpr int kClosingDelay = 2000;

  CMailWriteWnd(QStringList recipients, QString child, int scale, const LOGFONTA* font,
                jv::ResourceModule library, bool reply, CMailboxWnd* mailbox, QWidget* owner);
  ~CMailWriteWnd() override;

  const QStringList& Recipients() const { return m_recipients; }
  bool IsClosingTimerActive() const { return m_timer.isActive(); }
  CArtBitmapWnd* WaitBox() const { return m_waitBox; }
  void OnCommand(int id) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Send();
  void DrawRecipients(QPainter& painter, int h);

  QStringList m_recipients;
  bool m_reply;
  QPointer<CMailboxWnd> m_mailbox;
  std::unique_ptr<CImage> m_waitPicture;
  QPointer<CArtBitmapWnd> m_waitBox;
  QTimer m_timer;
};
