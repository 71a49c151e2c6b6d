// Fixture and helpers of the graphics tests: each test gets its own data root, no desk
// palette, and the test pictures' module as the current resource module.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Palette.h"
#include "PictureFormats.h"

namespace jvtest {

// The module the art generator's test pictures are compiled into.
inline const QString kTestModule = QStringLiteral("GRAPHICSTEST");

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A path inside this test's data root.
  QString rootPath(const QString& relative) const;
  // Writes a settings value (REG_SZ) of the product key or one of its sections.
  void setSetting(const std::string& section, const std::string& name, const std::string& value);
  // Makes `palette` the desk palette for the rest of the test.
  void useDeskPalette(const jv::PaletteEntries& entries);

  QTemporaryDir root_;
  jv::Palette desk_;
};

// 256 distinct colours, none of them black or white except where the static colours are.
jv::PaletteEntries distinctPalette();

// A PCX file: header for `width` × `height`, one plane of 8 bits, the coded bytes, then the
// marker and the palette.
std::vector<uint8_t> pcxFile(int width, int height, const std::vector<uint8_t>& coded,
                             const jv::PaletteEntries& palette, int bytesPerLine = -1,
                             uint8_t marker = 12);

// A BMP file of 8 bits or fewer (indices) or of 16, 24 or 32 bits (colours), rows given top
// row first. The header is `headerSize` bytes (12: the core header, with colours of three
// bytes); topDown stores the rows top first with a negative height.
struct TestBmp {
  int headerSize = 40;
  int width = 0;
  int height = 0;
  int bitCount = 8;
  bool topDown = false;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<jv::RgbQuad> colors;            // the colour table
  std::vector<std::vector<uint32_t>> rows;    // indices, or 0xRRGGBB colours
  std::array<uint32_t, 3> masks = {0, 0, 0};  // red, green, blue bit fields
};
std::vector<uint8_t> bmpFile(const TestBmp& layout);

void writeFile(const QString& path, const std::vector<uint8_t>& bytes);
void writeFile(const QString& path, const QByteArray& bytes);
std::vector<uint8_t> readFile(const QString& path);

// The pixel indices of a DIB's bits, top row first.
std::vector<std::vector<uint8_t>> dibRows(const jv::BitmapInfo& info,
                                          const std::vector<uint8_t>& bits);
// The pixel indices of an 8-bit image, top row first.
std::vector<std::vector<uint8_t>> imageRows(const QImage& indexed);

}  // namespace jvtest
