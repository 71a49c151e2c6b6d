/*
 * Shows a picture in a frameless window whose frames are built off screen. A repaint starts from a
 * black image, lets the parent work on its DC through a synchronous message, stretches the picture
 * over it and copies the damaged part to the window. A missing or unloaded picture leaves the
 * window black.
 */
#include "CArtBitmapWnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "CImage.h"
#include "CImageDC.h"
#include "GridMessages.h"

CArtBitmapWnd::CArtBitmapWnd(CImage* picture, QSize size, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_picture(picture), m_owner(owner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(size);
  if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
  }
  show();
  update();
}

void CArtBitmapWnd::CloseWindow() {
  // m_owner is a QPointer, so an owner destroyed in the meantime reads as null here.
  if (m_owner) m_owner->setEnabled(true);
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CArtBitmapWnd::paintEvent(QPaintEvent* event) {
  QImage buffer(size(), QImage::Format_RGB32);
  buffer.fill(Qt::black);
  CImageDC dc(&buffer);
  if (parentWidget()) {
    // sendEvent returns after the parent has handled the message, so passing the address of the
    // local dc is sound.
    jv::MessageEvent palette(jv::MessageEvent::privateType(WM_SELECTDESKPALETTE),
                             reinterpret_cast<quintptr>(&dc));
    QCoreApplication::sendEvent(parentWidget(), &palette);
  }
  if (m_picture && m_picture->IsLoaded()) {
    m_picture->DrawStretched(&dc, rect(), jv::SRCCOPY, 0);
  }
  QPainter(this).drawImage(event->rect(), buffer, event->rect());
}
