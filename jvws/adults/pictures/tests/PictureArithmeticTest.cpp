// The picture import's plain rules: the selection, the chooser's pages, the large-picture
// rule, the formats told by their leading bytes, and where icons and pictures land.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "ImageConversion.h"
#include "PicturePlacement.h"
#include "PictureSelection.h"
#include "PictureSignature.h"

using namespace jv::pictures;

namespace {

// Each case gives a drag and the exact rectangle expected from it; the target is 48 × 48
// throughout.
TEST(PictureSelectionTest, SelectionsStayInsideThePicture) {
  struct Case {
    const char* name;
    int mode;
    QPoint anchor, point;
    QSize picture;
    QRect selection;
  };
  const QSize box(48, 48);
  // The fixed box ignores the anchor, hence the empty ones. At x = 200 on a width of 100 its
  // corner stops at 100 − 48 = 52; on a 30 × 20 picture the corner is held at 0 and the box is cut
  // to 30 × 20. The flat proportional drag of 90 × 12 takes the smaller ratio, 12 / 48, and so
  // gives 12 × 12.
  const Case cases[] = {
      {"fixed box pushed back from the right",
       kFixedBox,
       {},
       {200, 10},
       {100, 100},
       {52, 10, 48, 48}},
      {"fixed box above and left", kFixedBox, {}, {-30, -5}, {100, 100}, {0, 0, 48, 48}},
      {"fixed box on a picture smaller than it", kFixedBox, {}, {10, 10}, {30, 20}, {0, 0, 30, 20}},
      {"fixed box on a picture narrower than it",
       kFixedBox,
       {},
       {5, 70},
       {30, 100},
       {0, 52, 30, 48}},
      {"free box dragged up and left", kFreeBox, {60, 50}, {20, 10}, {100, 100}, {20, 10, 40, 40}},
      {"free box past the edge", kFreeBox, {60, 50}, {300, 300}, {100, 100}, {60, 50, 40, 50}},
      {"proportional box", kProportionalBox, {10, 10}, {34, 70}, {100, 100}, {10, 10, 24, 24}},
      {"proportional box, flat drag",
       kProportionalBox,
       {0, 0},
       {90, 12},
       {100, 100},
       {0, 0, 12, 12}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectionFor(c.mode, c.anchor, c.point, c.picture, box), c.selection) << c.name;
  }
}

// Covers exact multiples, one picture too many and no pictures at all: 26 at 25 a page need 2
// pages, and 0 need none.
TEST(PictureSelectionTest, PagesCountAPartlyFilledLastPage) {
  struct Case {
    int count, perPage, pages;
  };
  const Case cases[] = {{150, 25, 6}, {84, 12, 7}, {25, 25, 1}, {26, 25, 2}, {0, 25, 0}};
  for (const Case& c : cases) EXPECT_EQ(PageCount(c.count, c.perPage), c.pages) << c.count;
}

// The memory is passed in, so the rule for small machines can be tested on any machine.
TEST(LargePictureTest, TheRulesWithTheMemoryGiven) {
  constexpr uint64_t k16MiB = 16ull << 20, k32MiB = 32ull << 20, k8GiB = 8ull << 30;
  struct Case {
    QSize size;
    uint64_t memory;
    bool large;
  };
  // The pairs sit on both sides of each limit. With 16 MiB one side past 640 or 480 is enough, as
  // 641 × 100 shows. With 8 GiB, 1281 × 961 is large but 1280 × 961 is not, while a single side
  // counts alone only past 3200 wide or 2400 high.
  const Case cases[] = {
      {{1000, 800}, k16MiB, true}, {{1000, 800}, k32MiB, false}, {{1000, 800}, k8GiB, false},
      {{640, 480}, k16MiB, false}, {{641, 100}, k16MiB, true},   {{100, 481}, k16MiB, true},
      {{2000, 1000}, k8GiB, true}, {{1281, 961}, k8GiB, true},   {{1280, 961}, k8GiB, false},
      {{4000, 100}, k8GiB, true},  {{3200, 100}, k8GiB, false},  {{100, 2401}, k8GiB, true},
      {{100, 2400}, k8GiB, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLargePicture(c.size, c.memory), c.large)
        << c.size.width() << "x" << c.size.height() << " " << c.memory;
  }
  // The real figure depends on the computer running the test, so only a lower bound is checked.
  EXPECT_GT(PhysicalMemory(), k16MiB);
}

// Besides one good head for each format, the cases hold near misses and text formats, which must
// give an empty reader name.
TEST(PictureSignatureTest, FormatsByTheirLeadingBytes) {
  struct Case {
    QByteArray head;
    const char* reader;
  };
  // Heads with zero bytes that matter are given with their length. The GIF ones are plain literals
  // and end at their first zero, after 7 bytes, which still covers the 6-byte signature. The
  // bitmap head has exactly the 14 bytes required.
  const Case cases[] = {
      {QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "png"},
      {QByteArray::fromHex("ffd8ffe000104a464946"), "jpeg"},
      {"GIF89a\x10\0\x10\0", "gif"},
      {"GIF87a\x10\0\x10\0", "gif"},
      {QByteArray("BM\x36\x04\0\0\0\0\0\0\x36\x04\0\0", 14), "bmp"},
      {QByteArray("\x0A\x05\x01\x08\0\0\0\0", 8), "pcx"},
      {QByteArray("\x0A\x05\x00\x08\0\0\0\0", 8), ""},  // PCX without run-length coding
      {"BM", ""},                                       // too short for a bitmap
      {"%!PS-Adobe-3.0", ""},
      {"<?xml version=\"1.0\"?><svg", ""},
      {"viewbox 0 0 10 10", ""},
      {"push graphic-context", ""},
      {"<image><read filename=", ""},
      {"GIF88a", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReaderForSignature(c.head), QLatin1String(c.reader)) << c.head.toStdString();
  }
}

// The picture starts white, so index 10 outside the icon proves that the old content was cleared.
TEST(PicturePlacementTest, AnIconLandsInTheCentreOnTheTransparentColour) {
  QImage picture = jv::test::Filled(QSize(48, 48), jv::test::kWhite);
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(qRgb(255, 0, 0));
  // One fully transparent pixel in the icon's corner shows that such pixels leave the background
  // alone.
  icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
  PlaceIcon(picture, icon);
  const int red = jv::test::DeskIndex(qRgb(255, 0, 0));
  // The icon covers 8 to 39 in both directions, since (48 − 32) / 2 = 8. The points checked lie
  // just outside it, on its corners and one pixel in from the transparent corner.
  EXPECT_EQ(picture.pixelIndex(7, 7), 10);
  EXPECT_EQ(picture.pixelIndex(8, 8), 10);  // the icon's own transparent corner
  EXPECT_EQ(picture.pixelIndex(9, 8), red);
  EXPECT_EQ(picture.pixelIndex(39, 39), red);
  EXPECT_EQ(picture.pixelIndex(40, 40), 10);
}

// The selection straddles the border between the two colours, so an error of one pixel in the
// mapping would show.
TEST(PicturePlacementTest, TheSelectionIsStretchedOverThePicture) {
  QImage picture = jv::test::Filled(QSize(48, 48), jv::test::kWhite);
  // Left half black, right half blue; the selection is the 20 × 10 strip across the middle.
  QImage source(100, 100, QImage::Format_RGB32);
  source.fill(qRgb(0, 0, 255));
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 50; ++x) source.setPixel(x, y, qRgb(0, 0, 0));
  }
  StretchOnto(picture, source, QRect(40, 45, 20, 10));
  // Column 23 reads x = 40 + 23 × 20 / 48 = 49, the last black one, and column 24 reads 50, the
  // first blue one.
  EXPECT_EQ(picture.pixelIndex(0, 0), jv::test::kBlack);
  EXPECT_EQ(picture.pixelIndex(23, 47), jv::test::kBlack);
  EXPECT_EQ(picture.pixelIndex(24, 0), jv::test::DeskIndex(qRgb(0, 0, 255)));
  EXPECT_EQ(picture.pixelIndex(47, 47), jv::test::DeskIndex(qRgb(0, 0, 255)));
}

}  // namespace
