// The desk palette: identity palettes, nearest colours, palettes made from pictures.
#include "CDDB.h"
#include "CImage.h"
#include "ColorMatcher.h"
#include "DeskPalette.h"
#include "GraphicsTest.h"

namespace jvtest {
namespace {

class PaletteTest : public GraphicsTest {};

// Entries start with flags 3, so the last check shows two things at once: the colours in slots 10
// to 245 survive, while their flags are overwritten with 5.
TEST_F(PaletteTest, IdentityPaletteKeepsTheStaticColoursInPlace) {
  jv::PaletteEntries entries;
  entries.fill({7, 8, 9, 3});
  CDDB::MakeIdentityPal(entries);
  const std::pair<size_t, jv::PaletteEntry> fixed[] = {
      {0, {0, 0, 0, 0}},       {1, {128, 0, 0, 0}},       {8, {192, 220, 192, 0}},
      {9, {166, 202, 240, 0}}, {246, {255, 251, 240, 0}}, {247, {160, 160, 164, 0}},
      {253, {255, 0, 255, 0}}, {255, {255, 255, 255, 0}},
  };
  for (const auto& [index, entry] : fixed) EXPECT_EQ(entries[index], entry) << index;
  for (size_t i = 10; i <= 245; ++i) EXPECT_EQ(entries[i], (jv::PaletteEntry{7, 8, 9, 5})) << i;
}

TEST_F(PaletteTest, NearestColourIsTheLeastSquaredDistanceAndTheLowestIndexOnTies) {
  // Entries 1 and 3 are equal on purpose, so that a search that prefers the later match fails.
  const std::vector<jv::Rgb> table = {jv::makeRgb(0, 0, 0), jv::makeRgb(10, 10, 10),
                                      jv::makeRgb(200, 0, 0), jv::makeRgb(10, 10, 10),
                                      jv::makeRgb(0, 0, 20)};
  struct Case {
    jv::Rgb color;
    int index;
  };
  // Distances are sums of squared channel differences: (4, 4, 4) is 3 x 16 = 48 from entry 0 and 3
  // x 36 = 108 from entry 1. For (0, 0, 10), entries 0 and 4 are both 100 away and entry 1 is 200
  // away.
  const Case cases[] = {
      {jv::makeRgb(10, 10, 10), 1},  // exact, and the lower of two equal entries
      {jv::makeRgb(4, 4, 4), 0},     // 48 against 108
      {jv::makeRgb(6, 6, 6), 1},     // 108 against 48
      {jv::makeRgb(0, 0, 10), 0},    // 100 against 100: the lower index
      {jv::makeRgb(255, 0, 0), 2},
  };
  for (const Case& c : cases) {
    // The free function and the matcher class must give the same index, ties included.
    EXPECT_EQ(jv::nearestColorIndex(table, c.color), c.index) << std::hex << c.color;
    EXPECT_EQ(jv::ColorMatcher(table).nearest(c.color), c.index);
  }
}

TEST_F(PaletteTest, UpdatePaletteCreatesThenSetsAnIdentityPalette) {
  jv::BitmapInfo info;
  // These quads hold blue first, so {1, 2, 3} comes back as the palette entry {3, 2, 1}, with
  // flags 5.
  for (auto& c : info.colors) c = {1, 2, 3, 0};
  jv::Palette palette;
  ASSERT_TRUE(CDDB::UpdatePalette(palette, info));
  EXPECT_TRUE(palette.IsCreated());
  EXPECT_EQ(palette.Entries()[100], (jv::PaletteEntry{3, 2, 1, 5}));
  EXPECT_EQ(palette.Entries()[255], (jv::PaletteEntry{255, 255, 255, 0}));

  for (auto& c : info.colors) c = {9, 9, 9, 0};
  // The palette exists by now, so this call goes through the path that replaces its entries.
  ASSERT_TRUE(CDDB::UpdatePalette(palette, info));
  EXPECT_EQ(palette.Entries()[100], (jv::PaletteEntry{9, 9, 9, 5}));

  // Only the bit count changes here, so the refusal comes from the 24-bit format and not from the
  // colours or the palette.
  info.bitCount = 24;
  EXPECT_FALSE(CDDB::UpdatePalette(palette, info));
}

TEST_F(PaletteTest, MakePaletteReadsPicture1000OfTheCurrentModule) {
  const std::unique_ptr<jv::Palette> palette = CImage::MakePalette();
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->Entries(), artgen::deskPalette());

  jv::SetCurrentResourceModule(QStringLiteral("THEMETEST"));  // holds no picture 1000
  EXPECT_FALSE(CImage::MakePalette());
  jv::Palette other;
  // A failed load must also leave the palette uncreated, not created with blank entries.
  EXPECT_FALSE(CDDB::UpdatePalette(other, QStringLiteral("1000"), CDDB::kFormatPcx));
  EXPECT_FALSE(other.IsCreated());
}

TEST_F(PaletteTest, SettingEntriesNeedsAPaletteAndRoom) {
  jv::Palette palette;
  const jv::PaletteEntry red[] = {{255, 0, 0, 5}};
  EXPECT_FALSE(palette.SetEntries(10, red));
  palette.Create(distinctPalette());
  EXPECT_TRUE(palette.SetEntries(10, red));
  EXPECT_EQ(palette.Entries()[10], red[0]);
  // Index 256 is one past the last entry, so even a single colour has no room.
  EXPECT_FALSE(palette.SetEntries(256, red));
  EXPECT_EQ(palette.ColorTable()[10], qRgb(255, 0, 0));
}

}  // namespace
}  // namespace jvtest
