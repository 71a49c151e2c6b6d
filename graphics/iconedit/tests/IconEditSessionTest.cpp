// The icon editor's tools on a 48 × 48 picture, without windows: what each tool changes,
// undo, revert, the from-resource flag, and strokes that leave the picture.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "EditorColours.h"
#include "EditorTestSupport.h"
#include "IconEditSession.h"
#include "IconTools.h"

using namespace jv::iconedit;
using jv::test::DeskIndex;
using jv::test::Filled;
using jv::test::kBlack;
using jv::test::kWhite;

namespace {

const QSize kSize(48, 48);
const uchar kRed = DeskIndex(qRgb(255, 0, 0));
const uchar kBlue = DeskIndex(qRgb(0, 0, 255));

// The pixels of `after` that differ from `before`.
std::set<std::pair<int, int>> Changed(const QImage& before, const QImage& after) {
  // Palette indices are compared, not colours, so two entries of the same colour still count as a
  // change. Both pictures must have the same size.
  std::set<std::pair<int, int>> changed;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (before.pixelIndex(x, y) != after.pixelIndex(x, y)) changed.insert({x, y});
    }
  }
  return changed;
}

// The tests pass the result as a temporary that is gone once the session is constructed, so the
// session has to hold copies of its own.
std::unique_ptr<CImage> Picture(const QImage& bits, bool fromResource = false) {
  auto picture = std::make_unique<CImage>(bits);
  picture->SetFromResource(fromResource);
  return picture;
}

// A drag with the current tool: down at the first cell, moves, up at the last.
void Drag(IconEditSession& session, std::initializer_list<QPoint> cells) {
  // The list needs at least one cell. The last one is both moved to and released on, which is
  // harmless: the pencil redraws one pixel, and the hand repeats the same total shift.
  const QPoint* cell = cells.begin();
  session.PenDown(*cell);
  for (++cell; cell != cells.end(); ++cell) session.PenMove(*cell);
  session.PenUp(*(cells.end() - 1));
}

TEST(PointerCellTest, FloorDivisionKeepsPointsLeftAndAboveOutside) {
  struct Case {
    QPoint pixel;
    QPoint cell;
  };
  // With cells of 4 pixels, x = 192 gives 48, one past the last cell of a 48-wide picture, and 191
  // gives 47. Rounding towards zero would put -1 in cell 0 and -5 in cell -1.
  const Case cases[] = {
      {{0, 0}, {0, 0}},     {{3, 3}, {0, 0}},   {{4, 7}, {1, 1}},    {{-1, 5}, {-1, 1}},
      {{-4, -4}, {-1, -1}}, {{-5, 0}, {-2, 0}}, {{192, 5}, {48, 1}}, {{191, 191}, {47, 47}},
  };
  for (const Case& c : cases) EXPECT_EQ(PointerCell(c.pixel, 4), c.cell) << c.pixel.x();
}

TEST(IconEditSessionTest, PencilDragSetsTheWholeLineWithBothEnds) {
  const QImage white = Filled(kSize, kWhite);
  IconEditSession session(*Picture(white, true), false);
  session.SetTool(kPencil);
  session.SetColour(PALETTERGB(255, 0, 0));
  Drag(session, {{1, 1}, {5, 3}});
  const auto changed = Changed(white, session.Working().Bitmap());
  EXPECT_TRUE(changed.count({1, 1}));
  EXPECT_TRUE(changed.count({5, 3}));
  // One pixel in each column from 1 to 5, each next to the one before.
  ASSERT_EQ(changed.size(), 5u);
  // Starting from the first cell's row, the rows found are 1, 2, 2, 3, 3, so no step is larger
  // than one.
  int lastY = 1;
  for (int x = 1; x <= 5; ++x) {
    int found = -1;
    for (const auto& [cx, cy] : changed) {
      if (cx == x) found = cy;
    }
    ASSERT_GE(found, 0) << x;
    EXPECT_LE(std::abs(found - lastY), 1);
    lastY = found;
  }
  for (const auto& [x, y] : changed) EXPECT_EQ(session.Working().Bitmap().pixelIndex(x, y), kRed);
  EXPECT_FALSE(session.Working().IsFromResource());
}

TEST(IconEditSessionTest, EraserClearsASquareToWhiteOrTransparent) {
  const QImage black = Filled(kSize, kBlack);
  for (const bool transparent : {false, true}) {
    IconEditSession session(*Picture(black), transparent);
    session.SetTool(kEraser);
    // The press alone erases, so no release is needed.
    session.PenDown(QPoint(0, 0));
    const auto changed = Changed(black, session.Working().Bitmap());
    // The square around (0, 0) covers -1 to 1 on both axes, and four of its nine cells are inside.
    EXPECT_EQ(changed, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(session.Working().Bitmap().pixelIndex(1, 1),
              transparent ? kTransparentIndex : kWhite);
  }
}

TEST(IconEditSessionTest, EyeDropperTakesTheColourAndChangesNothing) {
  QImage bits = Filled(kSize, kWhite);
  bits.setPixel(7, 9, kRed);
  IconEditSession session(*Picture(bits, true), false);
  session.SetTool(kEyeDropper);
  session.PenDown(QPoint(7, 9));
  session.PenUp(QPoint(7, 9));
  // The picker returns the table's colour, so this equality also needs the desk palette to hold
  // pure red, not just something near it.
  EXPECT_EQ(session.Colour(), PALETTERGB(255, 0, 0));
  EXPECT_TRUE(Changed(bits, session.Working().Bitmap()).empty());
  // Picking a colour is no edit, so the flag given to Picture survives, unlike after a pencil
  // stroke.
  EXPECT_TRUE(session.Working().IsFromResource());
}

TEST(IconEditSessionTest, PaintFillsOnlyTheEnclosedArea) {
  // A red ring (10, 10)–(20, 20) on white: the inside is one area, the outside another.
  QImage bits = Filled(kSize, kWhite);
  // Both ends are included, so the corners are closed. The fill spreads only to side neighbours
  // and could not pass a diagonal gap either.
  for (int i = 10; i <= 20; ++i) {
    for (QPoint p : {QPoint(i, 10), QPoint(i, 20), QPoint(10, i), QPoint(20, i)}) {
      bits.setPixel(p, kRed);
    }
  }
  IconEditSession session(*Picture(bits), false);
  session.SetTool(kPaint);
  session.SetColour(PALETTERGB(0, 0, 255));
  const std::optional<QRect> repaint = session.PenDown(QPoint(15, 15));
  const auto changed = Changed(bits, session.Working().Bitmap());
  EXPECT_EQ(changed.size(), 81u);  // 9 × 9 inside the ring
  for (const auto& [x, y] : changed) {
    EXPECT_TRUE(x > 10 && x < 20 && y > 10 && y < 20);
    EXPECT_EQ(session.Working().Bitmap().pixelIndex(x, y), kBlue);
  }
  // The answer is the whole picture even though 81 pixels changed, because the session does not
  // work out the filled area's bounds.
  EXPECT_EQ(repaint, session.WholePicture());
}

TEST(IconEditSessionTest, HandMovesThePictureAndUncoversBackground) {
  QImage bits = Filled(kSize, kRed);
  bits.setPixel(10, 10, kBlack);
  for (const bool transparent : {false, true}) {
    IconEditSession session(*Picture(bits), transparent);
    session.SetTool(kHand);
    // The shift is measured from the press: (22, 19) - (20, 20) = (2, -1), which takes the black
    // pixel from (10, 10) to (12, 9). Adding up the moves and the release instead would give (5,
    // -2) and put it at (15, 8).
    Drag(session, {{20, 20}, {21, 20}, {22, 19}});
    const QImage& moved = session.Working().Bitmap();
    EXPECT_EQ(moved.pixelIndex(12, 9), kBlack);
    EXPECT_EQ(moved.pixelIndex(10, 10), kRed);
    const int uncovered = transparent ? kTransparentIndex : kWhite;
    EXPECT_EQ(moved.pixelIndex(0, 5), uncovered);  // the two columns on the left
    EXPECT_EQ(moved.pixelIndex(1, 30), uncovered);
    EXPECT_EQ(moved.pixelIndex(30, 47), uncovered);  // the bottom row
    // This pixel comes from (0, 47), the old bottom left corner, and so marks the exact edge of
    // the uncovered strips.
    EXPECT_EQ(moved.pixelIndex(2, 46), kRed);
  }
}

TEST(IconEditSessionTest, OneUndoBringsBackTheStateBeforeTheLastStroke) {
  const QImage white = Filled(kSize, kWhite);
  IconEditSession session(*Picture(white), false);
  session.SetTool(kPencil);
  session.SetColour(PALETTERGB(0, 0, 0));
  Drag(session, {{1, 1}, {1, 5}});
  const QImage afterFirst = session.Working().Bitmap().copy();
  // The second press replaces the undo copy, so the state before the first stroke can no longer be
  // reached.
  Drag(session, {{3, 1}, {3, 5}});
  ASSERT_FALSE(Changed(afterFirst, session.Working().Bitmap()).empty());
  EXPECT_TRUE(session.Undo());
  EXPECT_TRUE(Changed(afterFirst, session.Working().Bitmap()).empty());
  // The first Undo used up the only copy; a refused Undo must also leave the pixels alone, as the
  // next check shows.
  EXPECT_FALSE(session.Undo());
  EXPECT_TRUE(Changed(afterFirst, session.Working().Bitmap()).empty());
}

TEST(IconEditSessionTest, RevertAndClearKeepTheFromResourceFlagTrue) {
  const QImage white = Filled(kSize, kWhite);
  IconEditSession session(*Picture(white, true), true);
  session.Clear();
  EXPECT_FALSE(session.Working().IsFromResource());  // handed back as the adult's own
  EXPECT_EQ(session.Working().Bitmap().pixelIndex(20, 20), kTransparentIndex);
  // The flag comes back along with the pixels because Load takes both from the pristine copy.
  session.Revert();
  EXPECT_TRUE(session.Working().IsFromResource());
  EXPECT_TRUE(Changed(white, session.Working().Bitmap()).empty());
  // The undo copy stays: the clear can still be undone to its state before.
  EXPECT_TRUE(session.HasUndo());
}

TEST(IconEditSessionTest, StrokesOutsideThePictureChangeNothingOutsideIt) {
  const QImage black = Filled(kSize, kBlack);
  struct Case {
    const char* name;
    int tool;
    std::vector<QPoint> drag;
    size_t changed;
  };
  // The first two presses miss the picture, whose last column is 47, so the later moves inside it
  // draw nothing. The pencil writes columns 44 to 47, four pixels. The eraser at (10, 47) covers
  // rows 46 to 48, two of them inside, for 2 × 3 = 6 pixels, and its centre at row 49 adds none.
  const Case cases[] = {
      {"press left of the grid", kPencil, {{-1, 5}, {3, 5}}, 0},
      {"press on the last grid line", kEraser, {{48, 5}, {47, 5}}, 0},
      {"pencil leaving to the right", kPencil, {{44, 10}, {60, 10}}, 4},
      {"eraser leaving below", kEraser, {{10, 47}, {10, 49}}, 6},
  };
  for (const Case& c : cases) {
    IconEditSession session(*Picture(black), false);
    session.SetTool(c.tool);
    // White on black makes each written pixel count as changed. The eraser ignores this colour and
    // uses its own white.
    session.SetColour(PALETTERGB(255, 255, 255));
    session.PenDown(c.drag.front());
    // The first cell is visited again here, which changes no further pixels.
    for (const QPoint& p : c.drag) session.PenMove(p);
    session.PenUp(c.drag.back());
    EXPECT_EQ(Changed(black, session.Working().Bitmap()).size(), c.changed) << c.name;
    // PenDown takes the undo copy only after the cell has passed the bounds check, so a missed
    // press leaves no undo step.
    EXPECT_EQ(session.HasUndo(), c.changed > 0) << c.name;
  }
}

TEST(EditorColoursTest, DrawingColoursNeverMakeHoles) {
  const QImage picture = Filled(kSize, kWhite);
  for (jv::ColorRef swatch : Swatches()) EXPECT_NE(IndexOf(picture, swatch), kTransparentIndex);
  // The transparent colour itself (magenta) drawn as a colour takes its twin, not index 10.
  EXPECT_NE(IndexOf(picture, PALETTERGB(254, 0, 254)), kTransparentIndex);
  // A palette-index value skips the colour matching, which is how index 10 can still be reached.
  EXPECT_EQ(IndexOf(picture, kTransparent), kTransparentIndex);
  // The two whites differ only in their top byte, which the matching ignores, so they share an
  // index.
  EXPECT_EQ(IndexOf(picture, kEraserWhite), kWhite);
  EXPECT_EQ(IndexOf(picture, kPlainWhite), kWhite);
  // IndexOf matches against a table whose entry 10 is a copy of entry 0, so black ties between
  // them and the lower index must win.
  EXPECT_EQ(IndexOf(picture, PALETTERGB(0, 0, 0)), kBlack);
}

}  // namespace
