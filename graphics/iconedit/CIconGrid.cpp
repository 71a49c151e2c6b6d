/*
 * Paints the picture it points to, enlarged, and reports a pen stroke as one press, its moves and
 * one release, in picture cells. The picture is not owned and must outlive the grid.
 */
#include "CIconGrid.h"

#include <QMouseEvent>
#include <QPainter>

#include "CImage.h"
#include "IconTools.h"

CIconGrid::CIconGrid(CImage* picture, int cell, std::map<int, QCursor> cursors, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_cell(cell), m_cursors(std::move(cursors)) {
  setObjectName(QStringLiteral("Icon Grid"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QSize size = picture->GetSize();
  // The extra pixel holds the closing grid line at the right and bottom.
  setFixedSize(size.width() * cell + 1, size.height() * cell + 1);
}

void CIconGrid::SetTool(int tool) {
  const auto found = m_cursors.find(tool);
  if (found != m_cursors.end()) {
    setCursor(found->second);
  } else {
    unsetCursor();
  }
}

void CIconGrid::InvalidateCells(const QRect& cells) {
  // With cells of 7 pixels, columns 2 to 4 give x from 14 to 35, where the closing line lies; the
  // adjustment adds one pixel more.
  repaint(QRect(cells.topLeft() * m_cell, (cells.bottomRight() + QPoint(1, 1)) * m_cell)
              .adjusted(0, 0, 1, 1));
}

void CIconGrid::paintEvent(QPaintEvent*) {
  m_painted = true;
  QPainter painter(this);
  // The widget is marked opaque, so Qt does not clear it and this fill must cover it all.
  painter.fillRect(rect(), palette().window());
  const QSize size = m_picture->GetSize();
  painter.drawImage(QRect(0, 0, size.width() * m_cell, size.height() * m_cell),
                    m_picture->Bitmap().convertToFormat(QImage::Format_RGB32));
  painter.setPen(Qt::black);
  for (int i = 0; i <= size.width(); ++i) painter.drawLine(i * m_cell, 0, i * m_cell, height());
  for (int i = 0; i <= size.height(); ++i) painter.drawLine(0, i * m_cell, width(), i * m_cell);
}

QPoint CIconGrid::CellAt(QPointF position) const {
  return jv::iconedit::PointerCell(position.toPoint(), m_cell);
}

void CIconGrid::mousePressEvent(QMouseEvent* event) {
  // Ignores presses before the first paint, and a second button pressed during a stroke.
  if (!m_painted || m_penDown) return;
  m_penDown = true;
  emit penDown(CellAt(event->position()));
}

void CIconGrid::mouseMoveEvent(QMouseEvent* event) {
  if (m_penDown) emit penMove(CellAt(event->position()));
}

void CIconGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_penDown) return;
  // The release of whichever button comes first ends the stroke.
  m_penDown = false;
  emit penUp(CellAt(event->position()));
}
