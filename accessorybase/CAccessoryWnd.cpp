/*
 * Sends word of its own closing to the desk window, turns palette events into calls, and builds
 * and switches the arrow buttons that page a grid. A derived window makes its arrows with
 * MakeArrowButton, which leaves them disabled, and later passes them to PageBack and PageOn with
 * the grid.
 */
#include "CAccessoryWnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "AccessoryMessages.h"
#include "CImageButton.h"
#include "CKidGridWnd.h"
#include "DeskPaletteRequest.h"
#include "MessageEvent.h"

CAccessoryWnd::CAccessoryWnd(QWidget* deskWindow)
    : QWidget(deskWindow, Qt::Window | Qt::FramelessWindowHint), m_desk(deskWindow) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void CAccessoryWnd::CentreOnScreen() {
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    // The window needs its final size first. On a 1920 by 1080 screen at (0, 0), a 240 by 160
    // window goes to (959, 539) - (119, 79) = (840, 460).
    move(screen->geometry().center() - rect().center());
  }
}

bool CAccessoryWnd::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(jv::WM_SELECTDESKPALETTE)) {
    jv::RequestDeskPalette(
        *reinterpret_cast<jv::RasterDC*>(static_cast<jv::MessageEvent*>(event)->wParam()));
    return true;
  }
  return QWidget::event(event);
}

void CAccessoryWnd::closeEvent(QCloseEvent* event) {
  if (!m_closed) {
    // Set before sending: sendEvent runs the desk's handler at once, and a close from there must
    // not send again.
    m_closed = true;
    if (m_desk) {
      jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
      QCoreApplication::sendEvent(m_desk, &closed);
    }
  }
  event->accept();
}

CImageButton* CAccessoryWnd::MakeArrowButton(const char* caption, int id, QPoint corner,
                                             float scale, const jv::ResourceModule& library) {
  auto* button = new CImageButton;
  MakeButton(button, QString::fromLatin1(caption), WS_DISABLED, corner.x(), corner.y(), this,
             unsigned(id), scale, library);
  button->LoadBitmaps(uint16_t(id), uint16_t(id + 1), 0, uint16_t(id + 2), library);
  button->SizeToContent();
  return button;
}

void CAccessoryWnd::PageBack(CKidGridWnd* grid, CImageButton* up, CImageButton* down) {
  up->setEnabled(!grid->ScrollPrevious());
  down->setEnabled(true);
}

void CAccessoryWnd::PageOn(CKidGridWnd* grid, CImageButton* up, CImageButton* down) {
  down->setEnabled(!grid->ScrollNext());
  up->setEnabled(true);
}
