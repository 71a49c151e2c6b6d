/*
 * Draws the picture from a scroll offset and turns mouse drags into a rectangle in picture
 * coordinates. Press, move and release all pass through PicturePoint and UpdateSelection, which
 * leaves the geometry to SelectionFor. Listeners hear of a drag only at its release.
 */
#include "CPictWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "CImage.h"

// m_selection takes its size from m_picture, so m_picture must stay declared before it.
CPictWnd::CPictWnd(const CImage& picture, QWidget* parent)
    : QWidget(parent), m_picture(picture.Bitmap()), m_selection(QPoint(0, 0), m_picture.size()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPictWnd::SetScroll(QPoint offset) {
  m_offset = offset;
  repaint();
}

void CPictWnd::SetMode(int mode, QSize box) {
  m_mode = mode;
  m_box = box;
}

void CPictWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // An opaque widget gets no background from Qt, so the area beyond a small picture must be filled
  // here.
  painter.fillRect(rect(), palette().button());
  painter.drawImage(QPoint(0, 0), m_picture, QRect(m_offset, size()));
  const QRect s = m_selection.translated(-m_offset);
  QPen pen(Qt::black, 1, Qt::DashDotDotLine);
  painter.setPen(pen);
  // The outline lies on the selection's last pixels: left 5 and width 10 give right 14.
  const int right = s.left() + s.width() - 1, bottom = s.top() + s.height() - 1;
  painter.drawPolyline(QPolygon({s.topLeft(), QPoint(s.left(), bottom), QPoint(right, bottom),
                                 QPoint(right, s.top()), s.topLeft()}));
}

QPoint CPictWnd::PicturePoint(QPointF position) const {
  return position.toPoint() + m_offset;
}

void CPictWnd::UpdateSelection(QPoint point) {
  m_selection = jv::pictures::SelectionFor(m_mode, m_anchor, point, m_picture.size(), m_box);
  repaint();
}

void CPictWnd::mousePressEvent(QMouseEvent* event) {
  m_dragging = true;
  m_anchor = PicturePoint(event->position());
  UpdateSelection(m_anchor);
}

void CPictWnd::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) UpdateSelection(PicturePoint(event->position()));
}

void CPictWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  m_dragging = false;
  UpdateSelection(PicturePoint(event->position()));
  emit selectionChanged(m_selection);
}

void CPictWnd::mouseDoubleClickEvent(QMouseEvent*) {
  // The release that follows a double click then finds no drag and leaves the whole-picture
  // selection alone.
  m_dragging = false;
  m_selection = QRect(QPoint(0, 0), m_picture.size());
  repaint();
  emit selectionChanged(m_selection);
}
