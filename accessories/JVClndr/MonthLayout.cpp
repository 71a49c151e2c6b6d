/*
 * Computes the rectangles of a month for the screen or for a printed page. The screen branch
 * scales fixed design rectangles, while the printer branch derives its sizes from the rectangle it
 * is given. LayOutPage picks such a rectangle from the page size, lays the month out at the origin
 * and then moves the band, grid and extension together.
 */
#include "MonthLayout.h"

namespace jv::calendar {

namespace {

// Screen design rectangles at scale 1.
constexpr int kScreenHeader[] = {212, 12, 525, 35};
constexpr int kScreenFirstDayName[] = {213, 13, 254, 34};
constexpr int kScreenGrid[] = {210, 39, 525, 324};
constexpr int kScreenExtension[] = {205, 325};
constexpr int kDayNameStep = 45;
constexpr int kScreenCellWidth = 42;
constexpr int kScreenCellHeight = 54;
constexpr int kScreenCellStepX = 45;
constexpr int kScreenCellStepY = 57;
constexpr int kScreenCellInset = 3;
// The screen grid's width at scale 1, which the printed page scales against.
constexpr int kScreenGridWidth = kScreenGrid[2] - kScreenGrid[0];

QRect Scaled(const int (&edges)[4], int s) {
  return Edges(edges[0] * s, edges[1] * s, edges[2] * s, edges[3] * s);
}

}  // namespace

QRect Edges(int left, int top, int right, int bottom) {
  return QRect(left, top, right - left, bottom - top);
}

// Screen cells are stepped 45 by 57 but measure 42 by 54, which leaves gaps of 3 between them:
// column 1 at scale 1 starts at 210 + 45 + 3 = 258. Printer cells touch, so there the step is the
// cell size itself.
QPoint MonthLayout::CellCorner(int column, int row, LayoutTarget target, int scale) const {
  if (target == LayoutTarget::kScreen) {
    return {grid.x() + scale * (kScreenCellStepX * column + kScreenCellInset),
            grid.y() + scale * (kScreenCellStepY * row + kScreenCellInset)};
  }
  return {grid.x() + cellSize.width() * column, grid.y() + cellSize.height() * row};
}

MonthLayout LayOutMonth(int left, int top, int right, int bottom, int stickerBoxWidth,
                        LayoutTarget target, int scale, QSize extensionPicture) {
  const int e = stickerBoxWidth;
  // The height is shared out as one part for the band and three for each of six rows, 19 in all: a
  // height of 390 gives r = 20.
  const int r = (bottom - top - 10) / 19;
  int f = right - left - e - 25;
  // Rounds f down to a multiple of 7 so that the columns are equal: 100 becomes 98. The second %
  // keeps this true for a negative f, whose remainder is negative in C++: -3 becomes -7.
  f -= ((f % 7) + 7) % 7;
  MonthLayout layout;
  if (target == LayoutTarget::kScreen) {
    const int s = scale;
    layout.headerBand = Scaled(kScreenHeader, s);
    QRect name = Scaled(kScreenFirstDayName, s);
    for (QRect& cell : layout.dayNameCells) {
      cell = name;
      name.translate(kDayNameStep * s, 0);
    }
    layout.grid = Scaled(kScreenGrid, s);
    // A default QSize measures -1 by -1, so a screen caller has to pass the picture's size.
    layout.extension = QRect(kScreenExtension[0] * s, kScreenExtension[1] * s,
                             extensionPicture.width() * s, extensionPicture.height() * s);
    layout.cellSize = QSize(kScreenCellWidth * s, kScreenCellHeight * s);
  } else {
    layout.headerBand = Edges(e + 14, 5, e + f + 15, r + 6);
    layout.cellSize = QSize(f / 7, 3 * r + 1);
    // The grid starts on the band's last pixel row, so the two share one line; the extension below
    // shares the grid's last row in the same way.
    const int gridTop = layout.headerBand.y() + layout.headerBand.height() - 1;
    layout.grid =
        Edges(layout.headerBand.x(), gridTop, layout.headerBand.x() + layout.headerBand.width(),
              gridTop + 5 * layout.cellSize.height() + 1);
    const int extensionTop = layout.grid.y() + layout.grid.height() - 1;
    layout.extension =
        Edges(layout.grid.x(), extensionTop, layout.grid.x() + 2 * layout.cellSize.width() + 1,
              extensionTop + layout.cellSize.height() + 1);
  }
  layout.columnWidth = f / 7 - 1;
  layout.columnRow = 3 * r;
  layout.result = target == LayoutTarget::kScreen ? left + e + f + 20 : r;
  return layout;
}

PageLayout LayOutPage(QSize pagePixels, int designWidth, int scale) {
  PageLayout page;
  const int x = pagePixels.width();
  page.margin = x / 9;
  const int g = x - 2 * page.margin;
  const int h = int(double(g) / (kScreenGridWidth * scale) * designWidth);
  MonthLayout& month = page.month;
  // Passing h - g as the sticker box width leaves g - 25 for the columns before rounding, so the
  // grid fits between the margins.
  month =
      LayOutMonth(0, 0, h, int(0.75 * pagePixels.height()), h - g, LayoutTarget::kPrinter, scale);
  // Half the band's height goes to air above the day names.
  const int drop = month.headerBand.height() / 2;
  // setTop keeps the bottom edge, so the band shrinks. This must come before the shift, which uses
  // the reduced height.
  month.headerBand.setTop(month.headerBand.top() + drop);
  const QPoint shift(page.margin - month.grid.x(),
                     month.cellSize.height() + month.headerBand.height());
  month.grid.translate(shift);
  month.headerBand.translate(shift);
  month.extension.translate(shift);
  page.frameStep = month.cellSize.width() / 10;
  return page;
}

}  // namespace jv::calendar
