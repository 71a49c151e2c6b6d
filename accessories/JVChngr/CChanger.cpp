/*
 * Opens a new changer window on each click, under a wait cursor, and keeps a guarded pointer to it
 * that turns null once the window is deleted.
 */
#include "CChanger.h"

#include <QApplication>

#include "CChangerWnd.h"

CChanger::CChanger(QWidget* deskWindow) : CAccessory(deskWindow, kDeskChangerAccessory) {}

void CChanger::DoAction() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_window = new CChangerWnd(this);
  m_window->CreateChangerWindow();
  m_window->show();
  QApplication::restoreOverrideCursor();
}

CChangerWnd* CChanger::Window() const {
  return m_window;
}
