/*
 * Builds a complete PCX file in memory: a 128-byte header, the run-length coded scan lines, then
 * the 256-colour palette behind its marker byte.
 */
#include "PcxWriter.h"

#include "PictureFormats.h"

namespace artgen {
namespace {

constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kVersion = 5;
constexpr uint8_t kRunLength = 1;
constexpr uint8_t kPaletteMarker = 12;
constexpr int kMaxRun = 63;

void appendScanLine(std::vector<uint8_t>& out, const uchar* pixels, int width, int bytesPerLine) {
  int x = 0;
  while (x < bytesPerLine) {
    // Columns past the width count as 0 and are not read from the image.
    const uint8_t value = x < width ? pixels[x] : 0;
    int run = 1;
    while (x + run < bytesPerLine && run < kMaxRun &&
           (x + run < width ? pixels[x + run] : 0) == value) {
      ++run;
    }
    // A byte with its top two bits set is a count, so a lone value of 192 or more needs a count
    // too: a single 200 becomes 193, 200, while a single 7 stays 7.
    if (run > 1 || value >= 192) out.push_back(uint8_t(192 | run));
    out.push_back(value);
    x += run;
  }
}

}  // namespace

std::vector<uint8_t> encodePcx(const QImage& indexed) {
  const int width = indexed.width(), height = indexed.height();
  const int bytesPerLine = (width + 1) / 2 * 2;  // scan lines have an even length
  std::vector<uint8_t> out = {kManufacturer, kVersion, kRunLength, 8};
  for (int edge : {0, 0, width - 1, height - 1, 72, 72}) jv::appendLe16(out, uint16_t(edge));
  // Sixteen bytes are written so far; growing to 65 puts the plane count at its fixed offset.
  out.resize(65, 0);  // the 16-colour palette and a reserved byte
  out.push_back(1);   // planes
  jv::appendLe16(out, uint16_t(bytesPerLine));
  jv::appendLe16(out, 1);  // colour palette
  out.resize(128, 0);

  for (int y = 0; y < height; ++y)
    appendScanLine(out, indexed.constScanLine(y), width, bytesPerLine);

  out.push_back(kPaletteMarker);
  const QList<QRgb> table = indexed.colorTable();
  for (int i = 0; i < 256; ++i) {
    const QRgb rgb = i < table.size() ? table[i] : 0;
    out.insert(out.end(), {uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb))});
  }
  return out;
}

}  // namespace artgen
