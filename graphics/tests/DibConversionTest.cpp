// Bitmaps made from DIBs and DIBs taken from bitmaps; BMP files written and read back.
#include "CDDB.h"
#include "CImage.h"
#include "GraphicsTest.h"
#include "PictureError.h"

namespace jvtest {
namespace {

using Rows = std::vector<std::vector<uint8_t>>;

class DibConversionTest : public GraphicsTest {
 protected:
  // A 3 × 2 DIB on `colors` with pixels 0..5.
  static jv::BitmapInfo smallDib(const jv::PaletteEntries& colors, std::vector<uint8_t>& bits) {
    jv::BitmapInfo info{3, 2, 8, {}};
    for (size_t i = 0; i < 256; ++i) info.colors[i] = jv::toRgbQuad(colors[i]);
    bits = {3, 4, 5, 0, 0, 1, 2, 0};  // bottom row first, stride 4
    return info;
  }
};

TEST_F(DibConversionTest, BitmapKeepsItsColoursWithoutDeskPalette) {
  std::vector<uint8_t> bits;
  const jv::BitmapInfo info = smallDib(distinctPalette(), bits);
  QImage bitmap;
  CDDB::CreateDDBFromDIB(bitmap, info, bits);
  ASSERT_EQ(bitmap.format(), QImage::Format_Indexed8);
  EXPECT_EQ(imageRows(bitmap), (Rows{{0, 1, 2}, {3, 4, 5}}));
  EXPECT_EQ(bitmap.color(2), jv::toRgb(distinctPalette()[2]));

  EXPECT_THROW(CDDB::CreateDDBFromDIB(bitmap, info, bits), jv::PictureError);  // already made
  bits.resize(7);
  QImage other;
  EXPECT_THROW(CDDB::CreateDDBFromDIB(other, info, bits), jv::PictureError);  // short bits
}

TEST_F(DibConversionTest, BlankBitmapIsOnTheScreenPalette) {
  CDDB blank;
  blank.Create(QSize(3, 2));
  EXPECT_EQ(imageRows(blank.Bitmap()), (Rows{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(blank.Bitmap().colorTable(), CDDB::ScreenPalette().ColorTable());
  EXPECT_EQ(blank.Bitmap().color(249), qRgb(255, 0, 0));
  EXPECT_THROW(blank.Create(QSize(3, 2)), jv::PictureError);  // already made

  useDeskPalette(distinctPalette());
  CDDB onDesk;
  onDesk.Create(QSize(1, 1));
  EXPECT_EQ(onDesk.Bitmap().colorTable(), desk_.ColorTable());
}

TEST_F(DibConversionTest, BitmapComesOntoTheDeskPalette) {
  jv::PaletteEntries desk = distinctPalette();
  useDeskPalette(desk);
  jv::PaletteEntries picture = desk;
  picture[1] = desk[200];  // an exact desk colour elsewhere
  picture[2] = {uint8_t(desk[100].red + 1), desk[100].green, desk[100].blue, 0};  // near one
  std::vector<uint8_t> bits;
  const jv::BitmapInfo info = smallDib(picture, bits);
  QImage bitmap;
  CDDB::CreateDDBFromDIB(bitmap, info, bits);
  EXPECT_EQ(imageRows(bitmap), (Rows{{0, 200, 100}, {3, 4, 5}}));
  EXPECT_EQ(bitmap.colorTable(), desk_.ColorTable());
}

TEST_F(DibConversionTest, DibOfABitmapIsBroughtOntoTheDeskPaletteAndIndex39Becomes10) {
  const jv::PaletteEntries desk = distinctPalette();
  QImage bitmap(4, 1, QImage::Format_Indexed8);
  QList<QRgb> table(256, qRgb(0, 0, 0));
  table[1] = jv::toRgb(desk[39]);
  table[2] = jv::toRgb(desk[40]);
  table[3] = jv::toRgb(desk[10]);
  bitmap.setColorTable(table);
  for (int x = 0; x < 4; ++x) bitmap.setPixel(x, 0, uint(x));

  jv::BitmapInfo info;
  std::vector<uint8_t> bits;
  CDDB::CreateDIBFromDDB(bitmap, info, &bits);  // no desk palette: as the bitmap is
  EXPECT_EQ(dibRows(info, bits), (Rows{{0, 1, 2, 3}}));
  EXPECT_EQ(info.colors[1], (jv::RgbQuad{desk[39].blue, desk[39].green, desk[39].red, 0}));

  useDeskPalette(desk);
  CDDB::CreateDIBFromDDB(bitmap, info, &bits);
  EXPECT_EQ(dibRows(info, bits), (Rows{{0, 10, 40, 10}}));
  EXPECT_EQ(info.colors[40], jv::toRgbQuad(desk[40]));
  EXPECT_EQ(info.colors[40].reserved, 5);
  EXPECT_EQ(info.colors[250].reserved, 0);

  EXPECT_THROW(CDDB::CreateDIBFromDDB(QImage(), info, &bits), jv::PictureError);
}

TEST_F(DibConversionTest, WrittenBmpReadsBackIdentically) {
  for (bool withDesk : {false, true}) {
    if (withDesk) useDeskPalette(distinctPalette());
    CImage picture(1300u, jv::ResourceModule());  // the ring, 12 × 12
    ASSERT_TRUE(picture.IsLoaded());
    const QString path = rootPath(QStringLiteral("ring.bmp"));
    picture.Write(path);

    const std::vector<uint8_t> file = readFile(path);
    ASSERT_GE(file.size(), 1078u);
    const size_t bitsSize = 12 * 12;
    EXPECT_EQ(jv::readLe32(&file[2]), 1078 + bitsSize);
    EXPECT_EQ(jv::readLe32(&file[10]), 1078u);
    EXPECT_EQ(file.size(), 1078 + bitsSize);
    EXPECT_EQ(file[54 + 4 * 10 + 3], withDesk ? 5 : 0);  // reserved byte of colour 10
    EXPECT_EQ(file[54 + 4 * 9 + 3], 0);

    CImage back(path, jv::ResourceModule());
    ASSERT_TRUE(back.IsLoaded());
    EXPECT_EQ(imageRows(back.Bitmap()), imageRows(picture.Bitmap()));
    EXPECT_EQ(back.Bitmap().colorTable(), picture.Bitmap().colorTable());
  }
}

// Loads the "DIB" resource 1300 and checks it against its PCX twin, then loads a grey PCX:
// exits 0 when the DIB fixed the shared colour table and the PCX took it.
[[noreturn]] void loadDibThenPcx(const QString& pcxPath) {
  const CImage pcx(1300u, jv::ResourceModule());
  CDDB dib;
  dib.Create(QStringLiteral("1300"), CDDB::kFormatBmp);
  if (imageRows(dib.Bitmap()) != imageRows(pcx.Bitmap()) ||
      dib.Bitmap().colorTable() != pcx.Bitmap().colorTable()) {
    std::exit(1);
  }
  jv::BitmapInfo dibInfo, pcxInfo;
  CDDB::LoadResDib(QStringLiteral("1300"), &dibInfo, nullptr);
  if (!CDDB::IsColorTableFixed() || CDDB::SharedColorTable() != dibInfo.colors) std::exit(2);
  jv::PaletteEntries grey;
  grey.fill({77, 77, 77, 0});
  writeFile(pcxPath, pcxFile(2, 1, {0, 0}, grey));
  CDDB::LoadFilePcx(pcxPath, &pcxInfo, nullptr);
  std::exit(pcxInfo.colors == dibInfo.colors ? 0 : 3);
}

// Loading an 8-bit "DIB" resource fixes the shared colour table for the rest of the process,
// so this runs in a process of its own.
TEST_F(DibConversionTest, BmpResourceLoadsAsItsPcxTwinAndFixesTheSharedColourTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(loadDibThenPcx(rootPath(QStringLiteral("grey.pcx"))), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace jvtest
