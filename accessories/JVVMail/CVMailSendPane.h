// The sending pane of the voice-mail window: the children who may receive, two by two, with
// paging arrows and, when one message may go to several children, an OK button. Calling one
// child rings, plays that child's greeting and records; the recording is copied into every
// chosen child's folder and listed first in the child's voice-mail store.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <map>

#include "CObList.h"

class CImageButton;
class CMailGridWnd;
class CVMailWnd;

class CVMailSendPane : public QWidget {
 public:
  enum Command { kOkId = 2050, kDownId = 2520, kUpId = 2510 };
  static constexpr int kSavePictures = 2044;

  explicit CVMailSendPane(CVMailWnd* window);
  ~CVMailSendPane() override;

  bool MultipleSend() const { return m_multipleSend; }
  CMailGridWnd* Grid() const { return m_grid; }
  const QStringList& RecipientNames() const { return m_recipientNames; }
  CImageButton* Button(int id) const;

  void OnCommand(int id);
  // Records one message for `recipients` and delivers it; nothing without recipients.
  void Send(const QStringList& recipients);
  // The window closes: the grid's selection goes.
  void Finish();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void EnablePaging();
  void Deliver(const QStringList& recipients, const QString& recording, const QString& name);

  CVMailWnd* m_window;
  QImage m_panePicture;
  QImage m_callerPicture;
  CMailGridWnd* m_grid = nullptr;
  QStringList m_children;
  QStringList m_recipientNames;
  CObList m_recipientTiles;
  bool m_multipleSend = false;
  std::map<int, CImageButton*> m_buttons;
};
