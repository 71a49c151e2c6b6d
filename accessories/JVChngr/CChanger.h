// The desk changer: a click opens a window that lists the installed desk themes, two at a
// time; picking one other than the theme in use has the desk load it.
#pragma once

#include <QPointer>

#include "CAccessory.h"

class CChangerWnd;

class CChanger : public CAccessory {
 public:
  explicit CChanger(QWidget* deskWindow);

  // Opens the changer's window over the desk.
  void DoAction() override;
  // The desk number of the theme in use.
  int GetDeskID() const { return m_deskInfo.deskNumber; }
  // The window the last DoAction opened, while it is open.
  CChangerWnd* Window() const;

 private:
  QPointer<CChangerWnd> m_window;
};
