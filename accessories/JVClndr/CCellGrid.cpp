/*
 * Converts both ways between a point and a cell number by way of a slot counted row by row from
 * the top left; Set has to come before either conversion.
 */
#include "CCellGrid.h"

#include <algorithm>

void CCellGrid::Set(const QRect& outer, int cellWidth, int cellHeight, int firstColumnOffset) {
  m_outer = outer;
  // A cell size of 0 would divide by zero below and in Hit.
  m_cellWidth = std::max(1, cellWidth);
  m_cellHeight = std::max(1, cellHeight);
  m_firstColumnOffset = firstColumnOffset;
  m_rows = outer.height() / m_cellHeight;
  m_columns = outer.width() / m_cellWidth;
}

int CCellGrid::Hit(QPoint point) const {
  if (!m_outer.contains(point)) return -1;
  const int row = (point.y() - m_outer.top()) / m_cellHeight;
  const int column = (point.x() - m_outer.left()) / m_cellWidth;
  if (row >= m_rows || column >= m_columns) return -1;
  // With 7 columns and an offset of 3, row 1, column 0 gives 7 + 0 + 1 - 3 = 5, and CellRect(5)
  // leads back to slot 7.
  const int number = row * m_columns + column + 1 - m_firstColumnOffset;
  return number >= 1 && number <= m_count ? number : -1;
}

QRect CCellGrid::CellRect(int number) const {
  if (m_columns <= 0) return {};
  const int slot = number - 1 + m_firstColumnOffset;
  return QRect(m_outer.left() + slot % m_columns * m_cellWidth,
               m_outer.top() + slot / m_columns * m_cellHeight, m_cellWidth, m_cellHeight);
}
