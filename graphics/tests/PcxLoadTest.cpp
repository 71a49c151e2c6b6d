// Loading PCX pictures: decoding, palettes and refusals.
#include <sys/stat.h>

#include "CDDB.h"
#include "GraphicsTest.h"
#include "PictureError.h"
#include "Resources.h"

namespace jvtest {
namespace {

using Rows = std::vector<std::vector<uint8_t>>;

class PcxLoadTest : public GraphicsTest {
 protected:
  // Loads PCX bytes through a file, with or without the palette.
  jv::BitmapInfo load(const std::vector<uint8_t>& pcx, std::vector<uint8_t>* bits) {
    const QString path = rootPath(QStringLiteral("picture.pcx"));
    writeFile(path, pcx);
    jv::BitmapInfo info;
    CDDB::LoadFilePcx(path, &info, bits);
    return info;
  }
  Rows loadRows(int width, int height, const std::vector<uint8_t>& coded, int bytesPerLine = -1) {
    std::vector<uint8_t> bits;
    const jv::BitmapInfo info =
        load(pcxFile(width, height, coded, distinctPalette(), bytesPerLine), &bits);
    return dibRows(info, bits);
  }
};

TEST_F(PcxLoadTest, WidthFromEdgesAndFirstScanLineIsTopRow) {
  // xmax 125: width 126, stride 128; two scan lines of 5s and then 9s.
  const std::vector<uint8_t> coded = {0xFF, 5, 0xFF, 5, 0xFF, 9, 0xFF, 9};
  std::vector<uint8_t> bits;
  const jv::BitmapInfo info = load(pcxFile(126, 2, coded, distinctPalette()), &bits);
  EXPECT_EQ(info.width, 126);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.bitCount, 8);
  ASSERT_EQ(bits.size(), 256u);
  EXPECT_EQ(bits[128], 5);  // the file's first scan line is the buffer's last row
  EXPECT_EQ(bits[128 + 125], 5);
  EXPECT_EQ(bits[0], 9);
  EXPECT_EQ(bits[126], 0);  // row padding
}

TEST_F(PcxLoadTest, CodedBytes) {
  struct Case {
    std::vector<uint8_t> coded;
    std::vector<uint8_t> row;
  };
  const Case cases[] = {
      {{193, 7, 1, 2, 3}, {7, 1, 2, 3}},      // a count of 1 writes one byte
      {{192, 99, 1, 2, 3, 4}, {1, 2, 3, 4}},  // a count of 0 writes nothing
      {{191, 1, 2, 3}, {191, 1, 2, 3}},       // below 192: the byte itself
      {{0xC4, 200}, {200, 200, 200, 200}},    // a run of a byte that needs one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loadRows(4, 1, c.coded), Rows{c.row});
  }
}

TEST_F(PcxLoadTest, RunsStopAtTheEndOfTheirScanLine) {
  // The first line's run of 10 fills its 4 bytes; the rest of the run is not carried over.
  EXPECT_EQ(loadRows(4, 2, {0xCA, 7, 0xC4, 9}), (Rows{{7, 7, 7, 7}, {9, 9, 9, 9}}));
}

TEST_F(PcxLoadTest, ScanLineLongerThanTheRowKeepsItsBytesOut) {
  // 6 bytes per line for a 4-pixel row (stride 4): the last two of each line are dropped.
  EXPECT_EQ(loadRows(4, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 6),
            (Rows{{1, 2, 3, 4}, {7, 8, 9, 10}}));
}

TEST_F(PcxLoadTest, DataEndingEarlyLeavesTheRestBlank) {
  EXPECT_EQ(loadRows(4, 3, {1, 2, 3, 4, 5, 0xC5}),
            (Rows{{1, 2, 3, 4}, {5, 0, 0, 0}, {0, 0, 0, 0}}));
}

TEST_F(PcxLoadTest, PaletteBecomesAnIdentityPalette) {
  jv::PaletteEntries palette;
  palette.fill({1, 2, 3, 0});
  const jv::BitmapInfo info = load(pcxFile(2, 1, {0, 0}, palette), nullptr);
  EXPECT_EQ(info.colors[0], (jv::RgbQuad{0, 0, 0, 0}));
  EXPECT_EQ(info.colors[255], (jv::RgbQuad{255, 255, 255, 0}));
  EXPECT_EQ(info.colors[7], (jv::RgbQuad{192, 192, 192, 0}));
  EXPECT_EQ(info.colors[248], (jv::RgbQuad{128, 128, 128, 0}));
  for (size_t i : {10u, 128u, 245u}) EXPECT_EQ(info.colors[i], (jv::RgbQuad{3, 2, 1, 5}));
}

TEST_F(PcxLoadTest, MarkerByteIsNotChecked) {
  std::vector<uint8_t> withMarker, withoutMarker;
  const jv::BitmapInfo a =
      load(pcxFile(4, 1, {1, 2, 3, 4}, distinctPalette(), -1, 12), &withMarker);
  const jv::BitmapInfo b =
      load(pcxFile(4, 1, {1, 2, 3, 4}, distinctPalette(), -1, 0), &withoutMarker);
  EXPECT_EQ(withMarker, withoutMarker);
  EXPECT_EQ(a.colors, b.colors);
}

TEST_F(PcxLoadTest, EachPictureKeepsItsPaletteAndTheSharedTableHoldsTheLast) {
  jv::PaletteEntries first, second;
  first.fill({10, 20, 30, 0});
  second.fill({40, 50, 60, 0});
  const jv::BitmapInfo a = load(pcxFile(2, 1, {0, 0}, first), nullptr);
  const jv::BitmapInfo b = load(pcxFile(2, 1, {0, 0}, second), nullptr);
  EXPECT_EQ(a.colors[100], (jv::RgbQuad{30, 20, 10, 5}));
  EXPECT_EQ(b.colors[100], (jv::RgbQuad{60, 50, 40, 5}));
  EXPECT_EQ(CDDB::SharedColorTable(), b.colors);
  EXPECT_FALSE(CDDB::IsColorTableFixed());
}

TEST_F(PcxLoadTest, ResourceLoadsLikeAFile) {
  jv::BitmapInfo info;
  std::vector<uint8_t> bits;
  CDDB::LoadResPcx(QStringLiteral("1300"), &info, &bits);
  EXPECT_EQ(info.width, 12);
  EXPECT_EQ(info.height, 12);
  EXPECT_EQ(bits.size(), 12u * 12u);
  EXPECT_EQ(bits[0], 10);  // a corner of the ring is transparent
  // Named by its path, a compiled-in resource reads as a file does.
  std::vector<uint8_t> byPath;
  CDDB::LoadFilePcx(jv::Resources::path(kTestModule, QStringLiteral("PCX"), QStringLiteral("1300")),
                    &info, &byPath);
  EXPECT_EQ(byPath, bits);

  try {
    CDDB::LoadResPcx(QStringLiteral("4321"), &info, &bits);
    ADD_FAILURE() << "a missing resource loaded";
  } catch (const jv::PictureError& e) {
    EXPECT_EQ(e.cause(), jv::PictureError::Cause::Resource);
  }
}

TEST_F(PcxLoadTest, ImpossiblePicturesAreRefused) {
  auto header = [](int width, int height) { return pcxFile(width, height, {}, distinctPalette()); };
  std::vector<uint8_t> threePlanes = header(4, 1);
  threePlanes[65] = 3;
  std::vector<uint8_t> noScanLine = pcxFile(4, 1, {}, distinctPalette(), 0);
  std::vector<uint8_t> shortFile = header(4, 1);
  shortFile.resize(127);
  std::vector<uint8_t> shortPalette = header(4, 1);
  shortPalette.resize(128 + 700);
  const std::vector<uint8_t> refused[] = {
      header(0, 1), header(4, 0), header(16385, 1), header(1, 16385),
      threePlanes,  noScanLine,   shortFile,        shortPalette,
  };
  for (const std::vector<uint8_t>& pcx : refused) {
    try {
      load(pcx, nullptr);
      ADD_FAILURE() << "an impossible picture of " << pcx.size() << " bytes loaded";
    } catch (const jv::PictureError& e) {
      EXPECT_EQ(e.cause(), jv::PictureError::Cause::InvalidFile);
    }
  }
}

// A header is believed only as far as its file and the largest picture go: a few bytes
// claiming 16384 x 16384 pixels (268 MB) make nothing of that size.
TEST_F(PcxLoadTest, PicturesLargerThanTheirDataOrAnyPictureAreRefusedBeforeAllocating) {
  const struct {
    const char* what;
    std::vector<uint8_t> pcx;
  } cases[] = {
      {"268 MB", pcxFile(16384, 16384, {0xFF, 1}, distinctPalette())},
      {"61 MB from 2 bytes", pcxFile(8000, 8000, {0xFF, 1}, distinctPalette())},
      {"4 KB from 2 bytes", pcxFile(64, 64, {0xFF, 1}, distinctPalette())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bits;
    EXPECT_THROW(load(c.pcx, &bits), jv::PictureError);
    EXPECT_TRUE(bits.empty());
  }
}

TEST_F(PcxLoadTest, MissingOrSpecialFilesAreFileErrors) {
  const QString fifo = rootPath(QStringLiteral("fifo.pcx"));
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  for (const QString& path : {rootPath(QStringLiteral("missing.pcx")), fifo,
                              QStringLiteral("/dev/zero"), rootPath(QString())}) {
    SCOPED_TRACE(path.toStdString());
    try {
      CDDB::LoadFilePcx(path, nullptr, nullptr);
      ADD_FAILURE() << "no picture file loaded";
    } catch (const jv::PictureError& e) {
      EXPECT_EQ(e.cause(), jv::PictureError::Cause::File);
    }
  }
}

}  // namespace
}  // namespace jvtest
