// Where the parts of a month go, on the screen (design pixels × the desk scale) and on the
// printed page (printer pixels): the one layout routine the month view and the printed page
// share. Rectangles are QRects; a Win32 right (bottom) edge is x + width (y + height).
#pragma once

#include <QRect>
#include <QSize>
#include <array>

namespace jv::calendar {

enum class LayoutTarget { kScreen, kPrinter };

// A rectangle from Win32 edges, the right and bottom ones outside it.
QRect Edges(int left, int top, int right, int bottom);

struct MonthLayout {
  QRect headerBand;                   // the day-name band
  std::array<QRect, 7> dayNameCells;  // screen: each day name's box, Sunday first
  QRect grid;                         // five rows of seven cells
  QRect extension;  // screen: where the extension picture goes; printer: the extra cells
  QSize cellSize;
  int columnWidth = 0;  // w: the layout column's width
  int columnRow = 0;    // q: 3·r, its row height
  int result = 0;       // screen: the design rectangle's new right edge; printer: r

  // The top-left corner of a cell of the grid: on the screen as the view places day cells,
  // on the printer as the printed lines divide the grid.
  QPoint CellCorner(int column, int row, LayoutTarget target, int scale) const;
};

// Lays out a month in the design rectangle (left, top) .. (right, bottom) beside a sticker
// box of width `stickerBoxWidth` (183·s on the screen). `extensionPicture` is the size of the
// two-cell extension picture in design pixels (the screen's extension area is that size × s).
MonthLayout LayOutMonth(int left, int top, int right, int bottom, int stickerBoxWidth,
                        LayoutTarget target, int scale, QSize extensionPicture = QSize());

// The printed page of a month: the layout for a page of `pagePixels` (the printer's printable
// width X and height Y) with its grid at the left margin X / 9 and room for the title above.
// `designWidth` is the calendar window's design rectangle width (right − left, the right edge
// being the one the screen layout returned), `scale` the desk scale; the page's own size does
// not depend on the desk scale beyond that ratio.
struct PageLayout {
  MonthLayout month;
  int margin = 0;     // m = X / 9
  int frameStep = 0;  // c = a tenth of the cell width
};
PageLayout LayOutPage(QSize pagePixels, int designWidth, int scale);

}  // namespace jv::calendar
