// Loading BMP pictures: the header forms, row orders and depths, and refusals.
#include "CDDB.h"
#include "GraphicsTest.h"
#include "PictureError.h"

namespace jvtest {
namespace {

using Rows = std::vector<std::vector<uint8_t>>;

// Each test describes a picture in a TestBmp, lets bmpFile encode it and loads the bytes from a
// file. dibRows gives the loaded pixels back in the row order of layout.rows, so one expectation
// serves however the file stored its rows.
class BmpLoadTest : public GraphicsTest {
 protected:
  // A refusal leaves through here as the exception from LoadFileDib, so the returned info counts
  // only when nothing was thrown. The file name is the same on every call.
  jv::BitmapInfo load(const std::vector<uint8_t>& bmp, std::vector<uint8_t>* bits) {
    const QString path = rootPath(QStringLiteral("picture.bmp"));
    writeFile(path, bmp);
    jv::BitmapInfo info;
    CDDB::LoadFileDib(path, &info, bits);
    return info;
  }

  // A 3 × 2 picture of 8 bits with a table of 256 colours whose reserved bytes vary.
  static TestBmp eightBit() {
    TestBmp layout;
    layout.width = 3, layout.height = 2;
    // The bytes are blue, green, red, reserved. Each follows its own formula, so swapped channels
    // or a shifted table show up: entry 10 is {10, 5, 245, 3}.
    for (int i = 0; i < 256; ++i) {
      layout.colors.push_back({uint8_t(i), uint8_t(i / 2), uint8_t(255 - i), uint8_t(i % 7)});
    }
    // BMP rows are padded to four bytes, so a width of 3 leaves one padding byte that must not
    // turn up as a pixel.
    layout.rows = {{1, 2, 3}, {200, 201, 202}};
    return layout;
  }
};

TEST_F(BmpLoadTest, EightBitPicturesOfEveryHeaderFormAndRowOrder) {
  for (int headerSize : {40, 108, 124}) {
    for (bool topDown : {false, true}) {
      TestBmp layout = eightBit();
      layout.headerSize = headerSize;
      layout.topDown = topDown;
      std::vector<uint8_t> bits;
      const jv::BitmapInfo info = load(bmpFile(layout), &bits);
      SCOPED_TRACE(testing::Message() << "header " << headerSize << " top-down " << topDown);
      EXPECT_EQ(info.width, 3);
      // A top-down file stores its height as a negative number; the loaded info has to say 2 in
      // both orders.
      EXPECT_EQ(info.height, 2);
      EXPECT_EQ(dibRows(info, bits), (Rows{{1, 2, 3}, {200, 201, 202}}));
      for (size_t i : {0u, 10u, 255u}) EXPECT_EQ(info.colors[i], layout.colors[i]);
    }
  }
}

TEST_F(BmpLoadTest, CoreHeaderPicturesTakeThreeByteColours) {
  for (int bitCount : {4, 8}) {
    TestBmp layout;
    layout.headerSize = 12;
    layout.width = 3, layout.height = 2, layout.bitCount = bitCount;
    // A core header's table has no reserved byte, hence the 0 here and in the expected colour
    // below. The shift gives 16 entries at 4 bits and 256 at 8.
    for (int i = 0; i < 1 << bitCount; ++i) layout.colors.push_back({uint8_t(i), 7, 9, 0});
    // No pixel exceeds 15, so the same rows fit both depths. At 4 bits the third pixel fills only
    // half of its byte.
    layout.rows = {{1, 2, 3}, {15, 14, 0}};
    std::vector<uint8_t> bits;
    const jv::BitmapInfo info = load(bmpFile(layout), &bits);
    EXPECT_EQ(dibRows(info, bits), (Rows{{1, 2, 3}, {15, 14, 0}})) << bitCount << " bits";
    EXPECT_EQ(info.colors[15], (jv::RgbQuad{15, 7, 9, 0})) << bitCount << " bits";
  }
}

TEST_F(BmpLoadTest, ShortColourTableSitsRightAfterTheHeader) {
  TestBmp layout = eightBit();
  layout.colors.resize(16);
  // With 16 entries the table takes 64 bytes instead of 1024, so the pixels begin that much
  // earlier in the file.
  layout.colorsUsed = 16;
  layout.rows = {{1, 2, 15}, {0, 3, 4}};
  std::vector<uint8_t> bits;
  const jv::BitmapInfo info = load(bmpFile(layout), &bits);
  EXPECT_EQ(dibRows(info, bits), (Rows{{1, 2, 15}, {0, 3, 4}}));
  EXPECT_EQ(info.colors[15], layout.colors[15]);
  // Entries the file does not supply must be zero, not bytes of the pixels that follow the short
  // table.
  EXPECT_EQ(info.colors[16], jv::RgbQuad{});
}

TEST_F(BmpLoadTest, OneAndFourBitPicturesKeepTheirColours) {
  for (int bitCount : {1, 4}) {
    TestBmp layout;
    // Nine pixels end inside a byte at both depths: one bit into the second byte at 1 bit, half of
    // the fifth at 4 bits.
    layout.width = 9, layout.height = 2, layout.bitCount = bitCount;
    // The highest index the depth can hold: 1 at 1 bit, 15 at 4 bits.
    const uint32_t top = uint32_t((1 << bitCount) - 1);
    for (uint32_t i = 0; i <= top; ++i) layout.colors.push_back({uint8_t(i * 15), 0, 0, 0});
    layout.rows = {{0, top, 0, top, top, 0, 0, top, 1}, {top, 0, 0, 0, 0, 0, 0, 0, top}};
    std::vector<uint8_t> bits;
    const jv::BitmapInfo info = load(bmpFile(layout), &bits);
    Rows expected;
    // The layout holds pixels as 32-bit values and dibRows gives bytes, so the rows are narrowed
    // before comparing.
    for (const auto& row : layout.rows) expected.emplace_back(row.begin(), row.end());
    EXPECT_EQ(dibRows(info, bits), expected) << bitCount << " bits";
    EXPECT_EQ(info.colors[top], layout.colors[top]);
  }
}

TEST_F(BmpLoadTest, DeepPicturesComeOntoTheDeskPalette) {
  // Deep pictures carry no colour table, so every pixel has to be matched to a palette entry.
  // Getting 40 back for the colour of entry 40 relies on the palette not repeating that colour.
  useDeskPalette(distinctPalette());
  const jv::PaletteEntries& desk = distinctPalette();
  // Packs an entry as 0xRRGGBB, the layout of uncompressed 24- and 32-bit pixels, with blue in the
  // lowest byte.
  const auto rgbOf = [&desk](int i) {
    return uint32_t(desk[size_t(i)].red) << 16 | uint32_t(desk[size_t(i)].green) << 8 |
           desk[size_t(i)].blue;
  };
  struct Case {
    int headerSize, bitCount;
    uint32_t compression;
    std::array<uint32_t, 3> masks;
  };
  // Compression 0 means fixed channel places; 3 means bit fields, whose masks are listed as red,
  // green, blue.
  const Case cases[] = {
      {40, 24, 0, {0, 0, 0}},
      {124, 24, 0, {0, 0, 0}},
      {40, 32, 0, {0, 0, 0}},
      {40, 32, 3, {0xFF0000, 0xFF00, 0xFF}},         // masks after a V3 header
      {108, 32, 3, {0xFF000000, 0xFF0000, 0xFF00}},  // masks inside a V4 header
  };
  for (const Case& c : cases) {
    TestBmp layout;
    layout.headerSize = c.headerSize, layout.bitCount = c.bitCount,
    layout.compression = c.compression;
    layout.masks = c.masks;
    layout.width = 2, layout.height = 2;
    layout.rows = {{rgbOf(40), rgbOf(41)}, {rgbOf(200), rgbOf(255)}};
    // 0x00RRGGBB becomes 0xRRGGBB00 to agree with this case's masks, so a loader that assumed the
    // usual places would read wrong colours.
    if (c.masks[0] == 0xFF000000) {  // the colour moved up one byte
      for (auto& row : layout.rows)
        for (uint32_t& v : row) v <<= 8;
    }
    std::vector<uint8_t> bits;
    const jv::BitmapInfo info = load(bmpFile(layout), &bits);
    SCOPED_TRACE(testing::Message() << c.bitCount << " bits, header " << c.headerSize);
    EXPECT_EQ(dibRows(info, bits), (Rows{{40, 41}, {200, 255}}));
    EXPECT_EQ(info.colors[40], jv::toRgbQuad(desk[40]));
    // The file has no table that could supply this 5; it comes with the desk palette's entry.
    EXPECT_EQ(info.colors[40].reserved, 5);
  }
}

TEST_F(BmpLoadTest, SixteenBitPicturesWithAndWithoutMasks) {
  useDeskPalette(distinctPalette());
  TestBmp layout;
  layout.bitCount = 16, layout.width = 2, layout.height = 1;
  // Each pixel has 31, the most five bits can hold, in one channel and nothing in the others.
  layout.rows = {{0x7C00, 0x001F}};  // 5-5-5: pure red, pure blue
  std::vector<uint8_t> bits;
  jv::BitmapInfo info = load(bmpFile(layout), &bits);
  EXPECT_EQ(dibRows(info, bits), (Rows{{249, 252}}));  // the static red and blue

  layout.compression = 3;
  layout.masks = {0xF800, 0x07E0, 0x001F};  // 5-6-5
  layout.rows = {{0x07E0, 0xFFFF}};         // pure green, white
  info = load(bmpFile(layout), &bits);
  EXPECT_EQ(dibRows(info, bits), (Rows{{250, 255}}));
}

TEST_F(BmpLoadTest, DeepPicturesWithoutDeskPaletteTakeTheStaticColours) {
  TestBmp layout;
  layout.bitCount = 24, layout.width = 2, layout.height = 1;
  // Without a desk palette the pixels still need indices: pure red is static colour 249, and the
  // almost black 0x010101 goes to black at 0.
  layout.rows = {{0xFF0000, 0x010101}};
  std::vector<uint8_t> bits;
  const jv::BitmapInfo info = load(bmpFile(layout), &bits);
  EXPECT_EQ(dibRows(info, bits), (Rows{{249, 0}}));
  EXPECT_EQ(info.colors[249], (jv::RgbQuad{0, 0, 255, 0}));
}

TEST_F(BmpLoadTest, DamagedFilesAreRefused) {
  // Starts from a sound 4 × 2 picture and applies one change before encoding, so each refusal has
  // a single cause.
  auto with = [](auto change) {
    TestBmp layout;
    layout.width = 4, layout.height = 2;
    layout.colors.assign(256, {});
    layout.rows = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    change(layout);
    return bmpFile(layout);
  };
  // An empty change gives the sound file; the damage is then done to its bytes, where a TestBmp
  // could not describe it.
  std::vector<uint8_t> notBm = with([](TestBmp&) {});
  notBm[1] = 'A';
  std::vector<uint8_t> shortBits = with([](TestBmp&) {});
  // Rows of four bytes need no padding, so the byte dropped is a real pixel.
  shortBits.pop_back();
  std::vector<uint8_t> offsetPastEnd = with([](TestBmp&) {});
  // Bytes 10 to 13 hold the offset of the pixels, low byte first. This makes it at least 65535 in
  // a file of 1086 bytes.
  offsetPastEnd[10] = 0xFF, offsetPastEnd[11] = 0xFF;
  std::vector<uint8_t> shortTable = with([](TestBmp&) {});
  shortTable.resize(14 + 40 + 4);  // room for one colour of the 256 it needs
  std::vector<uint8_t> shortCoreTable = with([](TestBmp& s) { s.headerSize = 12; });
  // One three-byte colour short of the 256 that 8 bits need.
  shortCoreTable.resize(14 + 12 + 3 * 255);
  const std::vector<uint8_t> refused[] = {
      notBm,
      shortBits,
      offsetPastEnd,
      shortTable,
      shortCoreTable,
      with([](TestBmp& s) { s.headerSize = 16; }),
      with([](TestBmp& s) { s.headerSize = 12, s.bitCount = 2; }),
      with([](TestBmp& s) { s.headerSize = 64; }),
      with([](TestBmp& s) { s.compression = 1; }),  // run-length coded
      with([](TestBmp& s) { s.bitCount = 2; }),
      with([](TestBmp& s) { s.height = 0, s.rows.clear(); }),
      with([](TestBmp& s) {
        // The rows grow with the width, so the file stays consistent and only its size can be the
        // reason to refuse it.
        s.width = 16385;
        for (auto& r : s.rows) r.resize(16385);
      }),
      std::vector<uint8_t>{'B', 'M'},
  };
  for (const std::vector<uint8_t>& bmp : refused) {
    std::vector<uint8_t> bits;
    try {
      // try and catch instead of EXPECT_THROW, because the cause is checked too. ADD_FAILURE does
      // not stop the loop, so the remaining files are still tried.
      load(bmp, &bits);
      ADD_FAILURE() << "a damaged picture of " << bmp.size() << " bytes loaded";
    } catch (const jv::PictureError& e) {
      EXPECT_EQ(e.cause(), jv::PictureError::Cause::InvalidFile);
    }
  }
}

}  // namespace
}  // namespace jvtest
