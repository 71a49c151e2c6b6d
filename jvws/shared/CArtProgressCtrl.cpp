/*
 * Keeps a 16-bit range and position and paints them as a percentage bar. Direct calls and messages
 * meet in the same setters, which store the value and schedule a repaint. Painting derives both
 * the text and the bar's width from Percent().
 */
#include "CArtProgressCtrl.h"

#include <QPainter>

#include "MessageEvent.h"

namespace {
const QColor kBar(38, 92, 196);
const QColor kTrack(255, 255, 255);
}  // namespace

CArtProgressCtrl::CArtProgressCtrl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  if (parent) show();
}

void CArtProgressCtrl::SetRange(int range) {
  // Just the low 16 bits are kept: 65536 becomes 0 and -1 becomes 65535.
  m_range = range & 0xFFFF;
  update();
}

void CArtProgressCtrl::SetPos(int position) {
  m_position = position & 0xFFFF;
  update();
}

int CArtProgressCtrl::Percent() const {
  // The division truncates, so 1 of 3 gives 33. A position beyond the range gives more than 100,
  // which the text shows as it is.
  return m_position * 100 / (m_range == 0 ? 1 : m_range);
}

bool CArtProgressCtrl::event(QEvent* event) {
  const int type = int(event->type());
  // The four ids are consecutive, so one range test picks them out; the cast below relies on
  // events with these ids being MessageEvents.
  if (type < kSetRange || type > kGetPos) return QWidget::event(event);
  auto* message = static_cast<jv::MessageEvent*>(event);
  switch (type) {
    case kSetRange:
      SetRange(int(message->wParam()));
      break;
    case kGetRange:
      message->setResult(m_range);
      break;
    case kSetPos:
      SetPos(int(message->wParam()));
      break;
    default:
      message->setResult(m_position);
      break;
  }
  return true;
}

void CArtProgressCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

void CArtProgressCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor bar = isEnabled() ? kBar : QColor(128, 128, 128);
  const QString text = QString::number(Percent()) + QLatin1Char('%');
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  // 200 pixels at 37% give 74; the clamp keeps a percentage above 100 inside the frame.
  const int done = std::clamp(inside.width() * Percent() / 100, 0, inside.width());
  // The track with the text in the bar's colour, then the done part with both inverted.
  painter.fillRect(inside, kTrack);
  painter.setPen(bar);
  painter.drawText(inside, Qt::AlignCenter, text);
  painter.setClipRect(QRect(inside.topLeft(), QSize(done, inside.height())));
  painter.fillRect(inside, bar);
  painter.setPen(kTrack);
  painter.drawText(inside, Qt::AlignCenter, text);
  painter.setClipping(false);
  painter.setPen(bar.darker(140));
  // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence the -1.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
