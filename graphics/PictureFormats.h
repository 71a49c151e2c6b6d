// The in-memory 8-bit picture (a "DIB") and the little-endian fields of picture files.
//
// A DIB is an info block (header and 256 colours) and a separate buffer of rows stored
// bottom row first, each row padded to a multiple of 4 bytes. Colours carry a palette
// entry's flags in their reserved byte, as the BMP files this library writes store them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jv {

// An RGB colour as 0xAARRGGBB (the layout of QRgb); alpha is ignored when matching.
using Rgb = uint32_t;
constexpr Rgb makeRgb(int red, int green, int blue) {
  return 0xFF000000u | uint32_t(red & 0xFF) << 16 | uint32_t(green & 0xFF) << 8 |
         uint32_t(blue & 0xFF);
}

// A colour-table entry as BMP files store it.
struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
  bool operator==(const RgbQuad&) const = default;
};

// A palette entry: red, green, blue and the entry's flags.
struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};
using PaletteEntries = std::array<PaletteEntry, 256>;

// Flags of the entries a picture may change (PC_RESERVED | PC_NOCOLLAPSE).
constexpr uint8_t kPaletteEntryFree = 5;

constexpr RgbQuad toRgbQuad(const PaletteEntry& e) {
  return {e.blue, e.green, e.red, e.flags};
}
constexpr Rgb toRgb(const PaletteEntry& e) {
  return makeRgb(e.red, e.green, e.blue);
}
constexpr Rgb toRgb(const RgbQuad& q) {
  return makeRgb(q.red, q.green, q.blue);
}

// Header fields and colours of an 8-bit picture. Files hold it as a 40-byte header and 256
// four-byte colours: 1,064 bytes.
struct BitmapInfo {
  int32_t width = 0;
  int32_t height = 0;  // rows are stored bottom row first
  uint16_t bitCount = 8;
  std::array<RgbQuad, 256> colors{};
};
constexpr size_t kBitmapInfoHeaderBytes = 40;
constexpr size_t kBitmapInfoBytes = kBitmapInfoHeaderBytes + 256 * 4;

// Pictures wider or taller than this, or of more pixels than the next, are refused: no picture
// of the desk comes near them (an imported photo of 24 million pixels does), and they bound
// what a damaged file can make us allocate.
constexpr int32_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{64} << 20;
// The largest picture file read: the largest picture at 32 bits a pixel, and its headers.
constexpr size_t kMaxPictureFileBytes = size_t(kMaxPicturePixels) * 4 + (64 << 10);

// Bytes of one stored row: width × bit count bits, padded to a multiple of 4 bytes.
constexpr size_t dibStride(int64_t width, int bitCount) {
  return size_t((width * bitCount + 31) / 32 * 4);
}

inline uint16_t readLe16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void appendLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void appendLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

}  // namespace jv
