// The arithmetic of the picture grids: how many cells a page shows, where the cells lie, how
// far a fitted grid scrolls, how wide a selection frame is and where a dragged item lands.
// Plain functions of sizes, so the grids and their tests share one form of each rule.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "JvwsSharedExport.h"

namespace jv::grid {

// Cells in use on the page that starts at scrollStep × stepSize: 0 without items, else the
// items left from there up to a page; negative when the step lies beyond the items.
JVWSSHARED_EXPORT int VisibleCount(int itemCount, int scrollStep, int stepSize, int pageSize);

// The last scroll position of a grid fitted to its window, one row a step: 0 when everything
// fits, else max(1, (items − page) / columns), one more when that still leaves items unseen.
JVWSSHARED_EXPORT int FittedScrollMaximum(int itemCount, int rows, int columns);

// The same range as a new item list sets it: without the extra step for a last partial row.
JVWSSHARED_EXPORT int NewItemsScrollMaximum(int itemCount, int rows, int columns);

// Rows and columns of cell size `cell` that a window of `client` holds, each at least 1.
JVWSSHARED_EXPORT QSize FittedGrid(QSize client, QSize cell);

// Where columns and rows start: columns share the width, each picture centred in its column
// (shifted by half the paint size's overhang); rows share the free height in equal gaps above,
// between and below them, or start at y = 1 when they are not spread.
struct CellPositions {
  QList<int> x;
  QList<int> y;
};
JVWSSHARED_EXPORT CellPositions ComputeCellPositions(QSize client, int rows, int columns,
                                                     QSize picture, QSize paint, bool rowsSpread);

// The cells of a regular page, row by row; heights clipped to the client height.
JVWSSHARED_EXPORT QList<QRect> RegularLayout(QSize client, int rows, int columns, QSize picture,
                                             QSize paint, bool rowsSpread);

// At most two staggered rows of `visible` cells: one row up to three, else the smaller half on
// top; a row shorter than the other starts half a column in.
JVWSSHARED_EXPORT QList<QRect> TwoRowLayout(QSize client, int visible, QSize picture, QSize paint,
                                            QPoint offset, bool rowsSpread);

// How far a cell centred at `centre` moves towards the middle in the perspective view: cells
// high up move more.
JVWSSHARED_EXPORT int PerspectiveShift(QPoint centre, QSize client);

// A shelf's cells: `visible` pictures spread evenly over the width in one row at `rowY`, half a
// gap at both ends. `gap` receives the space between two pictures.
JVWSSHARED_EXPORT QList<QRect> ShelfLayout(QSize client, int visible, QSize picture, int rowY,
                                           int* gap);

// The width of the selection frame around a cell: 8 % of its width, at most 10.
JVWSSHARED_EXPORT int SelectionFrameWidth(int cellWidth);

// The cell the dropped rectangle overlaps most, −1 when it overlaps none.
JVWSSHARED_EXPORT int LargestOverlap(const QRect& dropped, const QList<QRect>& cells);

}  // namespace jv::grid
