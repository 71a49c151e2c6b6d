// The order in which a list shows its rows, read from where they stand on the screen.
#pragma once

#include <QRect>
#include <vector>

namespace jv {

// The row indexes of `rects` (one rectangle a row) in reading order: line by line from the
// top, each line from the left (icon views); or, with `byColumns`, column by column from the
// left, each column from the top (the list view). Rows of one line share their top edge
// within half a row's height; rows of one column their left edge within half a width.
std::vector<int> VisualOrder(const std::vector<QRect>& rects, bool byColumns);

}  // namespace jv
