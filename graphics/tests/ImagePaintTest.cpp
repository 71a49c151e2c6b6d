// Drawing pictures on off-screen images: stretching, masks, the scaled-pixel grid, clipping
// to the paint rectangle, and dimming.
#include <optional>

#include "CImage.h"
#include "CImageDC.h"
#include "DBdc.h"
#include "DimmingPattern.h"
#include "GraphicsTest.h"
#include "ResourceModule.h"
#include "Resources.h"

namespace jvtest {
namespace {

// Outside the static colours the palette's red and green add up to 255, while here they are 0x12
// and 0x34, so a pixel drawn in such a colour can't be mistaken for background.
constexpr QRgb kBackground = 0xFF123456;

class ImagePaintTest : public GraphicsTest {
 protected:
  // A picture on the distinct palette with these indices, top row first.
  static std::unique_ptr<CImage> picture(const std::vector<std::vector<uint8_t>>& rows) {
    // The first row sets the width, so there must be at least one row and the others must be at
    // least as long.
    QImage bitmap(int(rows[0].size()), int(rows.size()), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const jv::PaletteEntry& e : distinctPalette()) table.append(jv::toRgb(e));
    bitmap.setColorTable(table);
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.width(); ++x) bitmap.setPixel(x, y, rows[size_t(y)][size_t(x)]);
    return std::make_unique<CImage>(bitmap);
  }
  static std::unique_ptr<CImage> solid(int width, int height, uint8_t index) {
    return picture(std::vector<std::vector<uint8_t>>(size_t(height),
                                                     std::vector<uint8_t>(size_t(width), index)));
  }
  static QRgb color(int index) { return jv::toRgb(distinctPalette()[size_t(index)]); }

  static QImage target(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
  }
  // The rectangle of pixels that are no longer the background.
  static QRect changed(const QImage& image) {
    // The result is the bounding rectangle of the changed pixels, not proof that all of it was
    // painted; nothing changed gives an empty rectangle.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != kBackground) area |= QRect(x, y, 1, 1);
    return area;
  }
};

// In these cases 0x20 keeps the proportions and stays at the top left, 0x30 also centres, and 0
// fills the whole rectangle. A 100 × 50 picture in 100 × 100 gives up 50 rows, so centring moves
// it down by 25.
TEST_F(ImagePaintTest, DrawStretchedKeepsProportionsAndCentres) {
  struct Case {
    QSize picture;
    unsigned flags;
    QRect drawn;
  };
  const Case cases[] = {
      {{100, 50}, 0x30, QRect(0, 25, 100, 50)},  // moved down by half of what it gave up
      {{100, 50}, 0x20, QRect(0, 0, 100, 50)},
      {{50, 100}, 0x30, QRect(25, 0, 50, 100)},
      {{100, 50}, 0x00, QRect(0, 0, 100, 100)},
      {{30, 30}, 0x30, QRect(0, 0, 100, 100)},  // same proportions: nothing given up
  };
  for (const Case& c : cases) {
    QImage image = target(100, 100);
    jv::RasterDC dc(&image);
    auto p = solid(c.picture.width(), c.picture.height(), 5);
    EXPECT_TRUE(p->DrawStretched(&dc, QRect(0, 0, 100, 100), jv::SRCCOPY, c.flags));
    EXPECT_EQ(changed(image), c.drawn) << c.picture.width() << "x" << c.picture.height();
  }
}

TEST_F(ImagePaintTest, DrawAtACornerOrCentred) {
  auto p = solid(4, 4, 5);
  QImage image = target(10, 10);
  jv::RasterDC dc(&image);
  EXPECT_TRUE(p->Draw(&dc, QRect(0, 0, 10, 10), jv::SRCCOPY, CDDB::kDrawCentered));
  // The picture keeps its size, and half of the spare 10 - 4 pixels goes on each side.
  EXPECT_EQ(changed(image), QRect(3, 3, 4, 4));
  image.fill(kBackground);
  EXPECT_TRUE(p->Draw(&dc, QRect(1, 2, 10, 10), jv::SRCCOPY, 0));
  // Without the centring flag only the rectangle's corner counts; its 10 × 10 size neither
  // stretches the picture nor moves it.
  EXPECT_EQ(changed(image), QRect(1, 2, 4, 4));
  CDDB empty;
  EXPECT_FALSE(empty.Draw(&dc, QPoint(0, 0), jv::SRCCOPY));
}

TEST_F(ImagePaintTest, PaintCoversWholeScaledPixelsUnderThePaintRectangle) {
  std::vector<std::vector<uint8_t>> rows(10, std::vector<uint8_t>(10));
  // Indices run from 20 to 119 without repeats, so the colour of a target pixel tells which source
  // pixel it came from.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) rows[size_t(y)][size_t(x)] = uint8_t(20 + 10 * y + x);
  auto p = picture(rows);
  QImage image = target(200, 200);
  jv::RasterDC dc(&image);
  const QPoint origin(100, 100);
  DBdc db(&dc, nullptr, &origin, 2.0f);
  db.SetRect(QRect(105, 105, 1, 1));  // (105, 105)–(106, 106)
  p->Paint(db, false);
  // The one-pixel rectangle still touches two cells each way. Its near corner 105 lies in the cell
  // starting at 104 and its far corner 106 in the one starting at 106, so pixels 104 to 107 are
  // painted.
  EXPECT_EQ(changed(image), QRect(104, 104, 4, 4));
  // The source pixel follows from the distance to the origin: (104 - 100) / 2 = 2.
  EXPECT_EQ(image.pixel(104, 104), color(20 + 10 * 2 + 2));  // source pixel (2, 2)
  EXPECT_EQ(image.pixel(105, 105), color(20 + 10 * 2 + 2));
  EXPECT_EQ(image.pixel(107, 107), color(20 + 10 * 3 + 3));  // source pixel (3, 3)
  EXPECT_EQ(image.pixel(106, 104), color(20 + 10 * 2 + 3));
}

TEST_F(ImagePaintTest, PaintWithAnEmptyPaintRectangleDrawsNothing) {
  auto p = solid(4, 4, 5);
  QImage image = target(20, 20);
  jv::RasterDC dc(&image);
  DBdc db(&dc, nullptr, nullptr, 1.0f);
  // An empty rectangle set on purpose differs from none set at all: the masked and dimmed tests
  // skip SetRect and get the whole picture.
  db.SetRect(QRect());
  p->Paint(db, false);
  EXPECT_TRUE(changed(image).isEmpty());
}

TEST_F(ImagePaintTest, MaskedPaintLeavesTheTransparentPartsAlone) {
  // Index 10 is the transparent one; the other three indices mark the opaque pixels.
  auto p = picture({{10, 5, 10}, {6, 10, 7}});
  p->Mask();
  QImage image = target(10, 10);
  jv::RasterDC dc(&image);
  const QPoint origin(1, 1);
  // At scale 2 from (1, 1), source pixel (x, y) covers two pixels each way from (1 + 2x, 1 + 2y),
  // so index 5 at (1, 0) starts at (3, 1).
  DBdc db(&dc, nullptr, &origin, 2.0f);
  p->Paint(db, false);
  EXPECT_EQ(image.pixel(1, 1), kBackground);
  EXPECT_EQ(image.pixel(2, 2), kBackground);
  EXPECT_EQ(image.pixel(3, 1), color(5));
  EXPECT_EQ(image.pixel(4, 2), color(5));
  EXPECT_EQ(image.pixel(5, 1), kBackground);
  EXPECT_EQ(image.pixel(1, 3), color(6));
  EXPECT_EQ(image.pixel(3, 4), kBackground);
  EXPECT_EQ(image.pixel(6, 4), color(7));
  // Although the first corner is transparent, the bounds still start at (1, 1): index 6 reaches
  // the left edge and index 5 the top.
  EXPECT_EQ(changed(image), QRect(1, 1, 6, 4));
}

TEST_F(ImagePaintTest, DimmingLaysACheckerboardFixedToTheTarget) {
  // The origins' sums are 20, 21 and 23, both even and odd. A pattern that moved with the picture
  // would blacken the first pixel each time and fail for the last two.
  for (QPoint origin : {QPoint(10, 10), QPoint(11, 10), QPoint(10, 13)}) {
    auto p = solid(4, 3, 5);
    QImage image = target(20, 20);
    jv::RasterDC dc(&image);
    DBdc db(&dc, nullptr, &origin, 1.0f);
    p->Paint(db, true);
    for (int y = origin.y(); y < origin.y() + 3; ++y) {
      for (int x = origin.x(); x < origin.x() + 4; ++x) {
        EXPECT_EQ(image.pixel(x, y), (x + y) % 2 == 0 ? qRgb(0, 0, 0) : color(5))
            << "origin " << origin.x() << "," << origin.y() << " pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(ImagePaintTest, TheCheckerboardIsTheLibrarysBitmap130) {
  EXPECT_FALSE(
      jv::Resources::findIn(QStringLiteral("JVGRPHCS"), QStringLiteral("BITMAP"), 130).isEmpty());
  // In binary 0x55 is 01010101 and 0xAA is 10101010, so each row is the one above shifted by a
  // pixel.
  EXPECT_EQ(jv::DimmingPattern(), (jv::Pattern8{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}));
}

// A theme that holds its own bitmap 130, as the current resource module or in the program's
// lookup chain, dims with it.
TEST_F(ImagePaintTest, AThemesBitmap130ReplacesTheCheckerboard) {
  const QString theme = QStringLiteral("THEMETEST");
  // The lookup chain is shared by the whole program, so it is kept here and put back after each
  // paint.
  const QStringList chain = jv::Resources::chain();
  for (bool current : {true, false}) {
    // The scope is optional because only one of the two runs needs it. It ends with the loop pass,
    // so the chain run finds the usual test module current again.
    std::optional<jv::ResourceModuleScope> scope;
    if (current) {
      scope.emplace(theme);
    } else {
      jv::Resources::setChain({theme});
    }
    auto p = solid(4, 3, 5);
    QImage image = target(20, 20);
    jv::RasterDC dc(&image);
    const QPoint origin(10, 11);
    DBdc db(&dc, nullptr, &origin, 1.0f);
    p->Paint(db, true);
    // Restored before the checks, so that later tests see the usual chain whatever these find.
    jv::Resources::setChain(chain);
    for (int y = 11; y < 14; ++y) {
      for (int x = 10; x < 14; ++x) {
        // The theme's pattern is vertical stripes: even columns are black in each row. The
        // checkerboard would differ in half of these pixels, so it can't pass by chance.
        EXPECT_EQ(image.pixel(x, y), x % 2 == 0 ? qRgb(0, 0, 0) : color(5))
            << (current ? "current module" : "chain") << " pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(ImagePaintTest, DimmingAMaskedPictureSparesItsTransparentParts) {
  auto p = picture({{10, 5, 5, 10}});
  p->Mask();
  QImage image = target(8, 2);
  jv::RasterDC dc(&image);
  // Without an origin the picture starts at (0, 0), so its indices line up with the target's x.
  DBdc db(&dc, nullptr, nullptr, 1.0f);
  p->Paint(db, true);
  EXPECT_EQ(image.pixel(0, 0), kBackground);  // even, but transparent
  // Opaque on an odd position, so it keeps its colour; the next pixel is opaque and even, and
  // turns black.
  EXPECT_EQ(image.pixel(1, 0), color(5));
  EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(3, 0), kBackground);
}

// The cell starts at the point less the remainder of its distance from the origin. At scale 3, x =
// 107 is 7 away, the remainder is 1, and the cell starts at 106.
TEST_F(ImagePaintTest, ScaleRectGivesTheCellOfThePoint) {
  struct Case {
    QPoint point;
    float scale;
    QRect cell;
  };
  const Case cases[] = {
      {{105, 105}, 2.0f, QRect(104, 104, 2, 2)},
      {{106, 107}, 2.0f, QRect(106, 106, 2, 2)},
      {{107, 100}, 3.0f, QRect(106, 100, 3, 3)},
      {{99, 98}, 2.0f, QRect(100, 98, 2, 2)},     // the remainder is taken toward zero
      {{103, 103}, 0.5f, QRect(103, 103, 1, 1)},  // a step below 1 is 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CImage::ScaleRect(QPoint(100, 100), c.point, c.scale), c.cell)
        << c.point.x() << "," << c.point.y() << " at " << c.scale;
  }
}

TEST_F(ImagePaintTest, PaintCenteredCentresOnTheOriginAndPutsItBack) {
  auto p = solid(4, 2, 5);
  QImage image = target(40, 40);
  jv::RasterDC dc(&image);
  const QPoint start(3, 3);
  DBdc db(&dc, nullptr, &start, 2.0f);
  // The origin moves away from its starting value, so the checks at the end can tell the current
  // position from (3, 3).
  db.point(QPoint(20, 20));
  p->PaintCentered(db, false);
  // At scale 2 the picture is 8 × 4; half of that taken from (20, 20) gives (16, 18).
  EXPECT_EQ(changed(image), QRect(16, 18, 8, 4));
  EXPECT_EQ(db.Origin(), QPoint(20, 20));
  EXPECT_EQ(db.SavedOrigin(), QPoint(20, 20));
}

TEST_F(ImagePaintTest, SimplePaintsFitOrCentreTheMaskedPicture) {
  auto p = picture({{10, 5}, {5, 10}});
  p->Mask();
  QImage image = target(10, 6);
  jv::RasterDC dc(&image);
  // Each source pixel becomes 3 × 3, so the second column starts at x = 5 and the second row at y
  // = 3.
  p->SimpleStretchPaint(&dc, QRect(0, 0, 10, 6));  // 6 × 6, centred: from x = 2
  EXPECT_EQ(image.pixel(2, 0), kBackground);
  EXPECT_EQ(image.pixel(5, 0), color(5));
  EXPECT_EQ(image.pixel(2, 5), color(5));
  EXPECT_EQ(changed(image), QRect(2, 0, 6, 6));

  image.fill(kBackground);
  p->SimpleCenteredPaint(&dc, QRect(0, 0, 10, 6));  // its own 2 × 2 at (4, 2)
  EXPECT_EQ(changed(image), QRect(4, 2, 2, 2));
  EXPECT_EQ(image.pixel(4, 2), kBackground);
  EXPECT_EQ(image.pixel(5, 2), color(5));

  image.fill(kBackground);
  // A rectangle without width is accepted and paints nothing.
  p->SimpleStretchPaint(&dc, QRect(0, 0, 0, 6));
  EXPECT_TRUE(changed(image).isEmpty());
}

TEST_F(ImagePaintTest, PaintOnAnOffsetContextLandsInWindowCoordinates) {
  auto p = solid(2, 2, 5);
  QImage image = target(4, 4);
  CImageDC dc(&image);
  // The viewport origin is added to window coordinates, so the picture's (11, 21) lands on image
  // pixel (1, 1).
  dc.SetViewportOrg(QPoint(-10, -20));  // the image shows (10, 20)–(14, 24)
  const QPoint origin(11, 21);
  DBdc db(&dc, nullptr, &origin, 1.0f);
  // The paint rectangle is given in window coordinates too; in image coordinates it would miss the
  // picture.
  db.SetRect(QRect(10, 20, 4, 4));
  p->Paint(db, false);
  EXPECT_EQ(changed(image), QRect(1, 1, 2, 2));
}

}  // namespace
}  // namespace jvtest
