// The reading window: one message, headed "de : " with the sender's picture and names, in a
// read-only text box; Reply, Print and Stop. Closing asks whether to throw the message away.
#pragma once

#include <memory>

#include "CMailLetterWnd.h"

class CMailboxWnd;

class CMailReadWnd : public CMailLetterWnd {
 public:
  enum { kReplyId = 2550 };
  static constexpr unsigned kDeleteQuestion = 1094;

  // Keeps its own copy of `item`: the mailbox may reload its list while this window is open.
  CMailReadWnd(QString child, int scale, const LOGFONTA* font, const CMailIconForGrid* item,
               jv::ResourceModule library, CMailboxWnd* mailbox);
  ~CMailReadWnd() override;

  const CMailIconForGrid& Item() const { return *m_item; }
  void OnCommand(int id) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<CMailIconForGrid> m_item;
  QPointer<CMailboxWnd> m_mailbox;
  QPointer<QWidget> m_reply;  // the reply being written, gone with this window
};
