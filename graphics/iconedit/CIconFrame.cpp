/*
 * Chooses the largest whole cell size at which the picture fits inside the border, then builds and
 * centres the grid and relays its pen signals.
 */
#include "CIconFrame.h"

#include <algorithm>

#include "CImage.h"

CIconFrame::CIconFrame(CImage* picture, const QRect& geometry, std::map<int, QCursor> cursors,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("Icon Frame"));
  setGeometry(geometry);
  const QRect inner = QRect(QPoint(0, 0), geometry.size()).adjusted(4, 4, -4, -4);
  const QSize size = picture->GetSize();
  // A 252 × 247 frame leaves 244 × 239 inside, so a 32 × 32 picture gets min(7, 7) = 7. An empty
  // picture must not reach the division, and a cell is at least 1.
  const int cell =
      size.isEmpty()
          ? 1
          : std::max(1, std::min(inner.width() / size.width(), inner.height() / size.height()));
  m_grid = new CIconGrid(picture, cell, std::move(cursors), this);
  m_grid->move(inner.left() + (inner.width() - m_grid->width()) / 2,
               inner.top() + (inner.height() - m_grid->height()) / 2);
  connect(m_grid, &CIconGrid::penDown, this, &CIconFrame::penDown);
  connect(m_grid, &CIconGrid::penMove, this, &CIconFrame::penMove);
  connect(m_grid, &CIconGrid::penUp, this, &CIconFrame::penUp);
}
