// The mailbox window over the dimmed desk. In the writing mode the child picks who to write
// to among the children who may receive (one, or several when the adults allow it); in the
// reading mode the child picks one of his or her messages, newest first. It opens the reading
// and writing windows and is disabled while one of them is open.
#pragma once

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>

#include "CObList.h"

class CEMail;
class CImageButton;
class CMailGridWnd;
class CMailIconForGrid;

class CMailboxWnd : public QWidget {
 public:
  enum Mode { kReadingMode = 0, kWritingMode = 1 };
  enum Command {
    kStopId = 1200,
    kOkId = 2050,
    kSendMailId = 2220,
    kUpId = 2510,
    kDownId = 2520,
    kReadMailId = 2530,
  };

  CMailboxWnd(CEMail* accessory, QString child, int scale);
  ~CMailboxWnd() override;

  // Whether the window's pictures loaded (else it is not shown).
  bool IsReady() const { return !m_background.isNull(); }

  int Mode() const { return m_mode; }
  bool MultipleSend() const { return m_multipleSend; }
  int ReadingIndex() const { return m_readingIndex; }
  CMailGridWnd* RecipientGrid() const { return m_recipientGrid; }
  CMailGridWnd* MailGrid() const { return m_mailGrid; }
  const CObList& MailItems() const { return m_mailItems; }
  const QStringList& RecipientNames() const { return m_recipientNames; }
  CImageButton* Button(int id) const;
  // The reading or writing window the mailbox opened last, while it is open.
  QWidget* OpenWindow() const { return m_open; }

  void OnCommand(int id);
  void SetMode(int mode);
  // A recipient or a message activated on its grid.
  void OnGridActivate(QWidget* grid, int index);
  // The message being read is deleted (asked by the reading window).
  void DeleteMail();
  // After a delivery: the recipients again, and the messages again when the child wrote to
  // himself or herself (in reply mode the message being read moved down by one).
  void RefreshAfterSend(bool sentToSelf, bool reply);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void MakeButtons();
  CMailGridWnd* MakeRecipientGrid();
  CMailGridWnd* MakeMailGrid();
  void LayOut();
  void EnablePaging();
  void OpenWriting(const QStringList& recipients);
  void OpenReading(int index);
  void ReloadMail();

  CEMail* m_accessory;
  QString m_child;
  int m_scale;
  int m_mode = kWritingMode;
  bool m_multipleSend = false;
  int m_readingIndex = -1;
  CObList m_mailItems;
  CObList m_recipientTiles;
  QStringList m_children;
  QStringList m_recipientNames;
  CMailGridWnd* m_recipientGrid = nullptr;
  CMailGridWnd* m_mailGrid = nullptr;
  QImage m_background;
  QImage m_readingPanel;
  QImage m_writingPanel;
  QRect m_panelRect;
  std::map<int, CImageButton*> m_buttons;
  QPointer<QWidget> m_open;
  bool m_closed = false;
};
