// The grids' arithmetic as tables: visible cells, scroll ranges, layouts, the selection frame,
// the drop target, and the selection by clicks with Shift and Ctrl.
#include <gtest/gtest.h>

#include "GridLayout.h"
#include "GridSelection.h"

namespace {

using namespace jv::grid;

TEST(GridLayoutTest, VisibleCount) {
  const struct {
    int items, step, stepSize, page, visible;
  } cases[] = {
      {0, 0, 6, 6, 0},  {10, 0, 6, 6, 6}, {10, 1, 6, 6, 4},
      {6, 1, 6, 6, 0},  {5, 2, 6, 6, -7},  // a step beyond the items shows no cell
      {10, 3, 3, 6, 1},                    // fitted: one row a step
      {4, 0, 6, 6, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleCount(c.items, c.step, c.stepSize, c.page), c.visible)
        << c.items << " items, step " << c.step;
  }
}

TEST(GridLayoutTest, FittedScrollRange) {
  const struct {
    int items, rows, columns, fitted, newItems;
  } cases[] = {
      {10, 2, 3, 2, 1},  // (10 − 6) / 3 = 1, and (1 + 2) × 3 = 9 is still below 10
      {9, 2, 3, 1, 1},  {12, 2, 3, 2, 2}, {6, 2, 3, 0, 0},     {7, 2, 3, 1, 1},
      {0, 2, 3, 0, 0},  {13, 2, 3, 3, 2}, {100, 1, 1, 99, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FittedScrollMaximum(c.items, c.rows, c.columns), c.fitted) << c.items;
    EXPECT_EQ(NewItemsScrollMaximum(c.items, c.rows, c.columns), c.newItems) << c.items;
  }
  EXPECT_EQ(FittedGrid(QSize(400, 300), QSize(100, 100)), QSize(3, 2));  // a quarter cell kept
  EXPECT_EQ(FittedGrid(QSize(425, 325), QSize(100, 100)), QSize(4, 3));
  EXPECT_EQ(FittedGrid(QSize(50, 50), QSize(100, 100)), QSize(1, 1));
}

TEST(GridLayoutTest, CellPositions) {
  const CellPositions spread =
      ComputeCellPositions(QSize(300, 200), 2, 3, QSize(40, 40), QSize(60, 50), true);
  // Columns of 100: (100 − 40) / 2 + (60 − 40) / 2 = 40; free height 100 in three gaps of 33.
  EXPECT_EQ(spread.x, QList<int>({40, 140, 240}));
  EXPECT_EQ(spread.y, QList<int>({33, 116}));
  const CellPositions top =
      ComputeCellPositions(QSize(300, 80), 2, 3, QSize(40, 40), QSize(60, 50), false);
  EXPECT_EQ(top.y, QList<int>({1, 51}));  // no free height: rows touch
  const QList<QRect> cells =
      RegularLayout(QSize(300, 80), 2, 3, QSize(40, 40), QSize(40, 50), false);
  ASSERT_EQ(cells.size(), 6);
  EXPECT_EQ(cells[4], QRect(130, 51, 40, 29));  // height clipped to the window
}

TEST(GridLayoutTest, TwoRowsStaggered) {
  const QSize client(600, 300), picture(50, 50);
  const struct {
    int visible;
    int firstRow;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 2}, {6, 3}};
  for (const auto& c : cases) {
    const QList<QRect> cells = TwoRowLayout(client, c.visible, picture, picture, QPoint(), true);
    ASSERT_EQ(cells.size(), c.visible);
    const int columns = std::max(c.firstRow, c.visible - c.firstRow);
    const int step = columns > 1 ? 600 / columns : 0;
    const int x0 = (600 / columns - 50) / 2;
    // The row that is shorter than the columns starts half a column in.
    const int firstShift = c.firstRow < columns ? step / 2 : 0;
    EXPECT_EQ(cells[0].x(), x0 + firstShift) << c.visible;
    if (c.visible > 3) {
      EXPECT_GT(cells[c.firstRow].y(), cells[0].y()) << c.visible;
      EXPECT_EQ(cells[c.firstRow].x(), x0) << c.visible;
      EXPECT_EQ(cells[c.firstRow - 1].y(), cells[0].y()) << c.visible;
    } else {
      EXPECT_EQ(cells.back().y(), cells[0].y());
    }
  }
  // 5 cells: 2 on top, 3 below, the top row half a column in.
  const QList<QRect> five = TwoRowLayout(client, 5, picture, picture, QPoint(8, 0), true);
  EXPECT_EQ(five[0].x() - five[2].x(), 100);
  EXPECT_EQ(five[1].x() - five[0].x(), 200);
  EXPECT_EQ(five[2].x(), 75 + 8);  // the picture offset is added
}

TEST(GridLayoutTest, PerspectivePullsHighCellsToTheMiddle) {
  const QSize client(700, 200);  // ⌊5H/2⌋ + H = 700
  const struct {
    QPoint centre;
    int shift;
  } cases[] = {
      {{50, 0}, 85},    // d = 300: 300 × 200 / 700 = 85.7, truncated
      {{50, 100}, 42},  // half as high, half the move
      {{50, 200}, 0},   // the bottom row stays
      {{650, 0}, -86},  // right of the middle: 564.3 truncated
      {{350, 0}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PerspectiveShift(c.centre, client), c.shift) << c.centre.x();
}

TEST(GridLayoutTest, ShelfSpreadsTilesEvenly) {
  int gap = 0;
  // Six columns but three tiles: equal gaps, half a gap at both ends.
  const QList<QRect> cells = ShelfLayout(QSize(600, 80), 3, QSize(50, 100), 1, &gap);
  EXPECT_EQ(gap, 150);
  ASSERT_EQ(cells.size(), 3);
  EXPECT_EQ(cells[0], QRect(75, 1, 50, 80));  // height clipped to the shelf
  EXPECT_EQ(cells[1].x(), 275);
  EXPECT_EQ(cells[2].x(), 475);
  EXPECT_EQ(600 - cells[2].right() - 1, 75);
  EXPECT_TRUE(ShelfLayout(QSize(600, 80), 0, QSize(50, 50), 1, &gap).isEmpty());
}

TEST(GridLayoutTest, SelectionFrameAndDropTarget) {
  const struct { int width, frame; } frames[] = {{100, 8}, {200, 10}, {50, 4}, {125, 10}, {12, 0}};
  for (const auto& f : frames) EXPECT_EQ(SelectionFrameWidth(f.width), f.frame) << f.width;

  const QList<QRect> cells = {QRect(0, 0, 100, 100), QRect(100, 0, 100, 100), QRect()};
  EXPECT_EQ(LargestOverlap(QRect(60, 0, 100, 100), cells), 1);  // 60 against 40 columns
  EXPECT_EQ(LargestOverlap(QRect(40, 0, 100, 100), cells), 0);
  EXPECT_EQ(LargestOverlap(QRect(300, 300, 50, 50), cells), -1);
}

// Selection steps: click index with keys, then the flags, the anchor, the redrawn items and
// the notice.
TEST(GridSelectionTest, ClicksWithShiftAndCtrl) {
  constexpr unsigned S = GridSelection::kShift, C = GridSelection::kControl;
  const struct {
    const char* name;
    QList<int> before;  // selected items before
    int anchor;
    int index;
    unsigned keys;
    QList<int> after;
    int anchorAfter;
    QList<int> redraw;
    int notice;
  } cases[] = {
      {"plain on empty", {}, -1, 3, 0, {3}, 3, {}, 1},
      {"plain replaces", {1, 2}, 2, 4, 0, {4}, 4, {1, 2}, -1},
      {"ctrl adds", {1}, 1, 4, C, {1, 4}, 4, {}, -1},
      {"ctrl removes the last", {4}, 4, 4, C, {}, -1, {}, 0},
      {"shift without anchor is plain", {1}, -1, 4, S, {4}, 4, {1}, -1},
      {"shift ranges from the anchor's run", {1, 2}, 2, 5, S, {1, 2, 3, 4, 5}, 5, {3, 4}, -1},
      {"shift backwards drops others", {6, 7}, 7, 4, S, {4, 5, 6}, 4, {7, 5}, -1},
      {"shift on the anchor: nothing", {2}, 2, 2, S, {2}, 2, {}, -1},
      {"shift+ctrl adds the range", {0, 7}, 7, 4, S | C, {0, 4, 5, 6, 7}, 4, {5, 6}, -1},
      {"shift+ctrl without anchor toggles", {}, -1, 4, S | C, {4}, 4, {}, 1},
  };
  for (const auto& c : cases) {
    GridSelection selection;
    selection.Resize(8, true);
    for (int i : c.before) selection.Select(i, C);
    selection.SetAnchor(c.anchor);
    const GridSelection::Change change = selection.Select(c.index, c.keys);
    QList<int> after;
    for (int i = 0; i < 8; ++i) {
      if (selection.IsSelected(i)) after.append(i);
    }
    EXPECT_EQ(after, c.after) << c.name;
    EXPECT_EQ(selection.Anchor(), c.anchorAfter) << c.name;
    QList<int> redraw = change.redraw, expected = c.redraw;
    std::sort(redraw.begin(), redraw.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(redraw, expected) << c.name;
    EXPECT_EQ(change.notice, c.notice) << c.name;
  }
}

TEST(GridSelectionTest, OutOfRangeAndResize) {
  GridSelection selection;
  selection.Resize(3, true);
  EXPECT_EQ(selection.Select(5, 0).notice, -1);  // beyond the list: nothing
  selection.Select(2, 0);
  selection.Resize(2, false);  // the list shrank: the anchor went with its item
  EXPECT_EQ(selection.Anchor(), -1);
  EXPECT_FALSE(selection.Any());
  EXPECT_FALSE(selection.IsSelected(2));
}

}  // namespace
