/*
 * Computes the geometry of picture grids from sizes alone and keeps no state between calls.
 * ComputeCellPositions gives the column and row origins that RegularLayout and TwoRowLayout turn
 * into rectangles, while ShelfLayout spaces its single row itself. FittedScrollMaximum corrects
 * the result of NewItemsScrollMaximum, and LargestOverlap searches a finished list of cells.
 */
#include "GridLayout.h"

#include <algorithm>

namespace jv::grid {

int VisibleCount(int itemCount, int scrollStep, int stepSize, int pageSize) {
  if (itemCount <= 0) return 0;
  return std::min(itemCount - scrollStep * stepSize, pageSize);
}

int NewItemsScrollMaximum(int itemCount, int rows, int columns) {
  const int page = rows * columns;
  if (itemCount <= page || columns <= 0) return 0;
  // The division drops a partial row: 7 items in 2 rows of 3 give 1 / 3 = 0, which the minimum of
  // 1 raises so that the seventh can be reached.
  return std::max(1, (itemCount - page) / columns);
}

int FittedScrollMaximum(int itemCount, int rows, int columns) {
  int last = NewItemsScrollMaximum(itemCount, rows, columns);
  // With 11 items in 2 rows of 3 the base range is 1, which reaches (1 + 2) * 3 = 9 items, so one
  // more step is needed for the last two.
  if (last > 0 && (last + rows) * columns < itemCount) ++last;
  return last;
}

QSize FittedGrid(QSize client, QSize cell) {
  if (cell.width() <= 0 || cell.height() <= 0) return QSize(1, 1);
  // A quarter of a cell is held back as margin: a width of 420 with cells of 100 gives 395 / 100 =
  // 3 columns, not 4.
  const int columns = (client.width() - cell.width() / 4) / cell.width();
  const int rows = (client.height() - cell.height() / 4) / cell.height();
  return QSize(std::max(1, columns), std::max(1, rows));
}

CellPositions ComputeCellPositions(QSize client, int rows, int columns, QSize picture, QSize paint,
                                   bool rowsSpread) {
  rows = std::max(1, rows);
  columns = std::max(1, columns);
  CellPositions positions;
  const int columnWidth = client.width() / columns;
  // A column of 200 with a picture of 100 and a paint width of 120 starts the picture at 50 + 10 =
  // 60; a picture too wide for its column starts at 0.
  const int x0 =
      std::max(0, (columnWidth - picture.width()) / 2 + (paint.width() - picture.width()) / 2);
  for (int c = 0; c < columns; ++c) positions.x.append(c * columnWidth + x0);
  const int freeHeight = client.height() - rows * paint.height();
  // Two rows of 100 in a height of 500 leave 300 for three gaps of 100, so spread rows start at
  // 100 and 300. Without free height the rows follow each other directly.
  const int gap = freeHeight > 0 ? freeHeight / (rows + 1) : 0;
  const int step = gap + paint.height();
  for (int r = 0; r < rows; ++r) positions.y.append((rowsSpread ? gap : 1) + r * step);
  return positions;
}

QList<QRect> RegularLayout(QSize client, int rows, int columns, QSize picture, QSize paint,
                           bool rowsSpread) {
  const CellPositions at = ComputeCellPositions(client, rows, columns, picture, paint, rowsSpread);
  QList<QRect> cells;
  for (int y : at.y) {
    for (int x : at.x) {
      cells.append(QRect(x, y, picture.width(), std::min(picture.height(), client.height() - y)));
    }
  }
  return cells;
}

QList<QRect> TwoRowLayout(QSize client, int visible, QSize picture, QSize paint, QPoint offset,
                          bool rowsSpread) {
  QList<QRect> cells;
  if (visible <= 0) return cells;
  const int rows = visible <= 3 ? 1 : 2;
  // Seven cells split into 3 and 4, so the grid has 4 columns and the upper row moves in by half a
  // column.
  const int counts[2] = {visible / rows, visible - visible / rows};
  const int columns = std::max(counts[0], rows == 2 ? counts[1] : 0);
  const CellPositions at = ComputeCellPositions(client, rows, columns, picture, paint, rowsSpread);
  // A single column has no second position to measure the step from.
  const int columnStep = columns > 1 ? at.x[1] - at.x[0] : 0;
  for (int r = 0; r < rows; ++r) {
    const int half = counts[r] < columns ? columnStep / 2 : 0;
    for (int i = 0; i < counts[r]; ++i) {
      cells.append(QRect(QPoint(at.x[0] + i * columnStep + half, at.y[r]) + offset, picture));
    }
  }
  return cells;
}

int PerspectiveShift(QPoint centre, QSize client) {
  const int h = client.height();
  const int d = client.width() / 2 - centre.x();
  const double denominator = -double(5 * h / 2 + h);
  if (denominator == 0) return 0;
  // The shift fades to nothing at the bottom edge. In a client of 800 by 200, a centre at (100, 0)
  // has d = 300 and moves by 300 * -200 / -700, which comes out as 85 after truncation.
  const int newX = int(centre.x() + d * double(centre.y() - h) / denominator);
  return newX - centre.x();
}

QList<QRect> ShelfLayout(QSize client, int visible, QSize picture, int rowY, int* gap) {
  QList<QRect> cells;
  if (visible <= 0) return cells;
  const int w = picture.width();
  const int h = std::min(picture.height(), client.height());
  // Three pictures of 100 in a width of 600 get a space of 100 each and start at 50, 250 and 450.
  // Pictures wider than their share make the space negative and overlap.
  const int space = (client.width() - visible * w) / visible;
  if (gap) *gap = space;
  for (int i = 0; i < visible; ++i) cells.append(QRect(i * (space + w) + space / 2, rowY, w, h));
  return cells;
}

int SelectionFrameWidth(int cellWidth) {
  return std::min(cellWidth * 8 / 100, 10);
}

int LargestOverlap(const QRect& dropped, const QList<QRect>& cells) {
  int winner = -1;
  qint64 largest = 0;
  for (int i = 0; i < cells.size(); ++i) {
    const QRect common = dropped & cells[i];
    const qint64 area = qint64(common.width()) * common.height();
    // The strict comparison lets the earlier cell win a tie.
    if (!common.isEmpty() && area > largest) {
      largest = area;
      winner = i;
    }
  }
  return winner;
}

}  // namespace jv::grid
