/*
 * Decodes run-length coded 8-bit pictures into bottom-up rows. readPcxHeader checks the sizes,
 * pcxCodedData cuts out the coded bytes and decodePcxBits expands them; the palette is read
 * separately from the end of the data. An impossible header throws, but coded data that ends early
 * still gives a picture.
 */
#include "PcxReader.h"

#include <algorithm>
#include <cstring>

#include "PictureError.h"

namespace jv {
namespace {

[[noreturn]] void invalid(const char* why) {
  throw PictureError(PictureError::Cause::InvalidFile, std::string("PCX picture: ") + why);
}

// A run of 63 bytes takes two coded bytes.
constexpr size_t kPcxMostPerCodedByte = 32;

// Values from 0x8000 on come out negative; such a bytes-per-line field is then refused.
int16_t readInt16(const uint8_t* p) {
  return int16_t(readLe16(p));
}

}  // namespace

PcxHeader readPcxHeader(std::span<const uint8_t> pcx) {
  if (pcx.size() < kPcxHeaderBytes) invalid("shorter than its header");
  const uint8_t* h = pcx.data();
  PcxHeader header;
  // Both edges belong to the picture, hence the + 1: 0 to 319 is 320 pixels.
  header.width = int32_t(readInt16(h + 8)) - readInt16(h + 4) + 1;
  header.height = int32_t(readInt16(h + 10)) - readInt16(h + 6) + 1;
  const int planes = int8_t(h[65]);
  header.bitCount = planes * h[3];
  const int bytesPerLine = readInt16(h + 66);
  if (header.width < 1 || header.width > kMaxPictureSide || header.height < 1 ||
      header.height > kMaxPictureSide ||
      int64_t{header.width} * header.height > kMaxPicturePixels) {
    invalid("impossible size");
  }
  // This also rules out zero and negative plane counts, so the scan line product below is
  // positive.
  if (header.bitCount != 8) invalid("not an 8-bit picture");
  if (bytesPerLine < 1) invalid("impossible scan line");
  header.bytesPerScanLine = size_t(planes) * size_t(bytesPerLine);
  return header;
}

PaletteEntries readPcxPalette(std::span<const uint8_t> pcx) {
  if (pcx.size() < kPcxMinimumWithPalette) invalid("too short to hold its palette");
  const uint8_t* rgb = pcx.data() + pcx.size() - kPcxPaletteBytes;
  PaletteEntries entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
  }
  return entries;
}

std::span<const uint8_t> pcxCodedData(std::span<const uint8_t> pcx, bool withPalette) {
  const size_t end = withPalette ? pcx.size() - (kPcxPaletteBytes + 1) : pcx.size();
  if (pcx.size() < kPcxHeaderBytes || end < kPcxHeaderBytes) return {};
  return pcx.subspan(kPcxHeaderBytes, end - kPcxHeaderBytes);
}

std::vector<uint8_t> decodePcxBits(const PcxHeader& header, std::span<const uint8_t> coded) {
  const size_t stride = dibStride(header.width, 8);
  // Two coded bytes give at most 63 picture bytes: a header claiming far more than its data
  // can hold is no picture, whatever it would make us allocate.
  if (stride * size_t(header.height) > kPcxMostPerCodedByte * (coded.size() + 1)) {
    // With 100 coded bytes the limit is 32 × 101 = 3,232 picture bytes.
    invalid("larger than its data can hold");
  }
  std::vector<uint8_t> bits(stride * size_t(header.height), 0);
  size_t in = 0;
  for (int32_t row = header.height - 1; row >= 0; --row) {
    uint8_t* out = bits.data() + size_t(row) * stride;
    size_t at = 0;  // position within the scan line
    while (at < header.bytesPerScanLine) {
      if (in >= coded.size()) return bits;
      uint8_t value = coded[in++];
      size_t count = 1;
      if (value >= 192) {
        if (in >= coded.size()) return bits;
        // 0xC5 followed by 7 gives five bytes of 7. A count of 0 writes nothing but still uses up
        // its two bytes, so the loop moves on through the data.
        count = std::min<size_t>(value & 63, header.bytesPerScanLine - at);
        value = coded[in++];
      }
      // The test keeps stride - at from wrapping below zero; `at` advances regardless, to stay in
      // step with the coded scan line.
      if (at < stride) std::memset(out + at, value, std::min(count, stride - at));
      at += count;
    }
  }
  return bits;
}

}  // namespace jv
