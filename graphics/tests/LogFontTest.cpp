// The font description: the scaling helper's rounding, and the Qt fonts made from it.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "LOGFONTA.h"
#include "MulDiv.h"

namespace {

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {-36, 35, 100, -13},  // -12.6
      {36, 35, 100, 13},
      {-12, 35, 100, -4},  // -4.2
      {1, 1, 2, 1},        // 0.5
      {-1, 1, 2, -1},      // -0.5
      {100, 50, 100, 50},
      {7, 3, -2, -11},                 // -10.5
      {5, 5, 0, -1},                   // no divisor
      {0x40000000, 4, 8, 0x20000000},  // the product needs 64 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jv::MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TEST(LogFontTest, TheDeskFontIsLiberationSansOfTwelvePixels) {
  const LOGFONTA desk = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);
  const QFont font = jv::FontFromLogFont(desk);
  EXPECT_EQ(font.family(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << "fonts-liberation2 is not installed";
  EXPECT_EQ(font.pixelSize(), 12);
  EXPECT_EQ(font.weight(), QFont::Normal);
  EXPECT_FALSE(font.italic());
}

TEST(LogFontTest, FacesWeightsAndCellHeights) {
  LOGFONTA bold = jv::MakeLogFont("times new roman", -20, jv::FF_ROMAN);
  bold.lfWeight = 700;
  bold.lfItalic = 1;
  const QFont serif = jv::FontFromLogFont(bold);
  EXPECT_EQ(serif.family(), "Liberation Serif");
  EXPECT_EQ(serif.weight(), QFont::Bold);
  EXPECT_TRUE(serif.italic());

  // A positive height is the whole cell: the text height comes out at (about) that size.
  const QFont cell = jv::FontFromLogFont(jv::MakeLogFont("Arial", 30, jv::FF_SWISS));
  EXPECT_NEAR(QFontMetrics(cell).height(), 30, 1);
  EXPECT_LT(cell.pixelSize(), 30);

  // A face name of 31 bytes and more is kept to 31 and terminated.
  const LOGFONTA longName = jv::MakeLogFont(std::string(40, 'x').c_str(), -10, 0);
  EXPECT_EQ(std::string(longName.lfFaceName), std::string(31, 'x'));
}

}  // namespace
