/*
 * Shows one picture in a bordered window that looks after its own lifetime. A left click and the
 * timer both end in close(), which deletes the object; the destructor then clears the owner's
 * pointer and, if the parent is the main window, posts the request for the next screen.
 */
#include "CSplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include "CImage.h"
#include "DeskMilestones.h"
#include "MainWind.h"
#include "MessageEvent.h"

CSplash::CSplash(CSplash** backPointer, QWidget* parent, unsigned picture, bool noTimer)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_backPointer(backPointer),
      m_parent(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(QStringLiteral("Splash"));
  const CImage image(picture, jv::ResourceModule());
  if (image.IsLoaded()) m_picture = image.Bitmap();
  // Without a loaded picture the size is 0 by 0, leaving a 2 by 2 window of border alone.
  setFixedSize(m_picture.size() + QSize(2 * kBorder, 2 * kBorder));
  if (!noTimer) m_timer.start(kShowTime, this);
  const QScreen* display = QGuiApplication::primaryScreen();
  if (display) move(display->geometry().center() - rect().center());
  if (m_backPointer) *m_backPointer = this;
  show();
  // Paints at once instead of waiting for the event loop, which may not be running yet during
  // start-up.
  repaint();
}

CSplash::~CSplash() {
  // The comparison spares a newer window that has since taken the same pointer. The pointer's
  // owner has to outlive this window.
  if (m_backPointer && *m_backPointer == this) *m_backPointer = nullptr;
  // The start-up picture hands over to the main window; the about box to no one.
  if (m_parent && m_parent == TheMainWind()) {
    // Posted, so the main window handles it after this destructor has finished; Qt takes ownership
    // of the event.
    QCoreApplication::postEvent(
        m_parent, new jv::MessageEvent(jv::MessageEvent::privateType(WM_SHOWKIDCHOOSER)));
  }
}

void CSplash::OnTimer() {
  m_timer.stop();
  close();
}

void CSplash::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_timer.timerId()) {
    OnTimer();
  } else {
    QWidget::timerEvent(event);
  }
}

void CSplash::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    close();
  } else {
    QWidget::mousePressEvent(event);
  }
}

void CSplash::paintEvent(QPaintEvent*) {
  LogDeskMilestoneAfterPaint(this, "splash-shown");
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawImage(kBorder, kBorder, m_picture);
}
