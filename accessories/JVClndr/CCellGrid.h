// A grid of equal cells over a rectangle that turns a point into a cell number: the days of
// the shown month (the first cells before day 1 left out) or the stickers of a page.
#pragma once

#include <QPoint>
#include <QRect>

class CCellGrid {
 public:
  // Cells of `cellWidth` × `cellHeight` from the rectangle's top-left corner, as many whole
  // ones as fit; number 1 is the cell `firstColumnOffset` places after the first.
  void Set(const QRect& outer, int cellWidth, int cellHeight, int firstColumnOffset);
  // The numbers 1..count are valid.
  void SetCount(int count) { m_count = count; }

  // The cell number under a point, or -1: outside the grid, outside every whole cell, or
  // not a valid number.
  int Hit(QPoint point) const;
  int Hit(int x, int y) const { return Hit(QPoint(x, y)); }

  // The rectangle of cell `number`.
  QRect CellRect(int number) const;

  int Rows() const { return m_rows; }
  int Columns() const { return m_columns; }
  int Count() const { return m_count; }

 private:
  QRect m_outer;
  int m_cellWidth = 1;
  int m_cellHeight = 1;
  int m_firstColumnOffset = 0;
  int m_rows = 0;
  int m_columns = 0;
  int m_count = 0;
};
