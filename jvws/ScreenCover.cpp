/*
 * Covers the primary screen as soon as it is constructed, then paints one colour and any centred
 * text.
 */
#include "ScreenCover.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace jv {

ScreenCover::ScreenCover(const QString& title, const QColor& colour, const QString& text)
    : QWidget(nullptr, Qt::FramelessWindowHint), colour_(colour), text_(text) {
  setWindowTitle(title);
  // paintEvent fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  showFullScreen();
  raise();
}

void ScreenCover::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  if (text_.isEmpty()) return;
  QFont font(QStringLiteral("Arial"));
  // A height of 1080 gives 135-pixel text; below 96 the minimum of 12 applies.
  font.setPixelSize(std::max(height() / 8, 12));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 255));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace jv
