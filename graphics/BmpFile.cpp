/*
 * Turns BMP files held in memory into 8-bit pictures and builds such files again. Parsing has two
 * stages: readLayout checks headers, sizes, masks and colour table against the buffer and fills a
 * Layout, then the decoders rely on that Layout and test no bounds themselves. Pictures of up to 8
 * bits keep their indices, while deeper ones become colours that ColorMatcher turns into palette
 * indices. Both decoders take their rows from sourceRow, so the output is bottom-up whichever way
 * the file runs. Encoding writes the headers and colours first and appends the bits unchanged.
 */
#include "BmpFile.h"

#include <algorithm>
#include <bit>

#include "ColorMatcher.h"
#include "PictureError.h"

namespace jv {
namespace {

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kCoreHeaderBytes = 12;

[[noreturn]] void invalid(const char* why) {
  throw PictureError(PictureError::Cause::InvalidFile, std::string("BMP picture: ") + why);
}

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int width = 0;

  explicit Channel(uint32_t m) : mask(m) {
    // countr_zero of 0 is 32, and shifting a 32-bit value that far is undefined, so an absent
    // channel stops here with width 0.
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    width = std::min(8, std::popcount(mask));
  }
  int value(uint32_t pixel) const {
    // With width 0 the divisor below would be 0.
    if (mask == 0) return 0;
    const uint32_t raw = (pixel & mask) >> shift;
    const uint32_t top = raw >> (std::popcount(mask) - width);  // the 8 most significant bits
    const uint32_t max = (1u << width) - 1;
    // Scaling by 255 / max makes a full channel exactly 255. For mask 0x07E0 the width is 6 and
    // max is 63, so raw 63 gives 255 and raw 32 gives 129. A 10-bit mask first drops its two
    // lowest bits and then has max 255.
    return int(top * 255 / max);
  }
};

struct Layout {
  int32_t width = 0;
  int32_t height = 0;  // rows in the file
  bool topDown = false;
  int bitCount = 0;
  size_t stride = 0;
  size_t bitsOffset = 0;
  size_t tableOffset = 0;
  size_t tableEntries = 0;
  size_t tableEntryBytes = 4;     // 3 after a core header
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
};

Layout readLayout(std::span<const uint8_t> bmp) {
  // The 4 extra bytes are the info header's own size field, read next.
  if (bmp.size() < kBmpFileHeaderBytes + 4 || bmp[0] != 'B' || bmp[1] != 'M') {
    invalid("not a BMP file");
  }
  const uint8_t* h = bmp.data() + kBmpFileHeaderBytes;
  const uint32_t headerSize = readLe32(h);
  const bool core = headerSize == kCoreHeaderBytes;
  if (!core && headerSize != 40 && headerSize != 108 && headerSize != 124) {
    invalid("unknown info header");
  }
  // Every fixed header field read below lies inside headerSize, so this one test covers them all.
  if (bmp.size() < kBmpFileHeaderBytes + headerSize) invalid("short info header");

  // The core header has 16-bit sides, no compression and no count of used colours.
  Layout l;
  l.width = core ? readLe16(h + 4) : int32_t(readLe32(h + 4));
  // Held in 64 bits because a file may store the lowest 32-bit value, whose negation does not fit
  // in 32 bits. A core height is unsigned, so such a picture is never top-down.
  const int64_t height = core ? readLe16(h + 6) : int32_t(readLe32(h + 8));
  l.bitCount = readLe16(h + (core ? 10 : 14));
  const uint32_t compression = core ? kCompressionNone : readLe32(h + 16);
  const uint32_t colorsUsed = core ? 0 : readLe32(h + 32);
  // The sides are tested before they are multiplied, and the product is 64-bit, so it cannot wrap
  // past the pixel limit.
  if (l.width < 1 || l.width > kMaxPictureSide || height == 0 || height > kMaxPictureSide ||
      height < -kMaxPictureSide ||
      int64_t{l.width} * (height < 0 ? -height : height) > kMaxPicturePixels) {
    invalid("impossible size");
  }
  l.topDown = height < 0;
  l.height = int32_t(l.topDown ? -height : height);

  const int bc = l.bitCount;
  if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32) {
    invalid("unsupported bit count");
  }
  const bool bitFields = compression == kCompressionBitFields && (bc == 16 || bc == 32);
  if (compression != kCompressionNone && !bitFields) invalid("unsupported compression");

  l.tableOffset = kBmpFileHeaderBytes + headerSize;
  if (bitFields) {
    // V4 and V5 headers hold the masks; after a 40-byte header they follow it.
    size_t at = kBmpFileHeaderBytes + 40;
    // Only the 40-byte header has its masks outside it, so only there do 12 more bytes push the
    // colour table back. The masks start at byte 54 in either case.
    if (headerSize == 40) l.tableOffset += 12;
    if (bmp.size() < at + 12) invalid("short bit-field masks");
    for (uint32_t& mask : l.masks) {
      mask = readLe32(bmp.data() + at);
      at += 4;
    }
  } else if (bc == 16) {
    // Without bit fields 16-bit pixels hold five bits per channel, with the top bit unused.
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else if (bc == 32) {
    l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
  }

  if (bc <= 8) {
    const size_t most = size_t(1) << bc;
    // Zero means a full table, and a count too large for the depth is cut to it: a 4-bit picture
    // with 0 or 300 colours used gets 16 entries. This keeps parseBmp within the 256 colours of
    // BitmapInfo.
    l.tableEntries = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    if (core) l.tableEntryBytes = 3;
    if (bmp.size() < l.tableOffset + l.tableEntryBytes * l.tableEntries) {
      invalid("short colour table");
    }
  }

  l.stride = dibStride(l.width, bc);
  l.bitsOffset = readLe32(bmp.data() + 10);
  // The first test keeps the subtraction from wrapping. Dividing counts the whole rows present
  // without a product that could overflow: with stride 8 and 20 bytes left there are 2 rows, so
  // height 3 is refused.
  if (l.bitsOffset > bmp.size() || (bmp.size() - l.bitsOffset) / l.stride < size_t(l.height)) {
    invalid("short bits");
  }
  return l;
}

// Source row of output row `row` (output rows are bottom row first).
const uint8_t* sourceRow(std::span<const uint8_t> bmp, const Layout& l, int32_t row) {
  // For a top-down file of 3 rows, output row 0 comes from file row 2.
  const int32_t fileRow = l.topDown ? l.height - 1 - row : row;
  return bmp.data() + l.bitsOffset + size_t(fileRow) * l.stride;
}

void decodeIndexed(std::span<const uint8_t> bmp, const Layout& l, std::vector<uint8_t>& bits) {
  const size_t stride = dibStride(l.width, 8);
  const int perByte = 8 / l.bitCount;
  const uint8_t mask = uint8_t((1 << l.bitCount) - 1);
  for (int32_t row = 0; row < l.height; ++row) {
    const uint8_t* in = sourceRow(bmp, l, row);
    uint8_t* out = bits.data() + size_t(row) * stride;
    for (int32_t x = 0; x < l.width; ++x) {
      // The leftmost pixel sits in the highest bits. At 4 bits x = 0 shifts by 4 and x = 1 by 0;
      // at 1 bit x = 0 shifts by 7. At 8 bits the shift is always 0 and the mask 255, which makes
      // this a plain copy.
      const int shift = (perByte - 1 - x % perByte) * l.bitCount;
      out[x] = uint8_t(in[x / perByte] >> shift & mask);
    }
  }
}

void decodeDeep(std::span<const uint8_t> bmp, const Layout& l, const PaletteEntries& target,
                std::vector<uint8_t>& bits) {
  // The table keeps the palette's order, because the matcher's answer is stored directly as the
  // pixel's index.
  std::vector<Rgb> table;
  for (const PaletteEntry& e : target) table.push_back(toRgb(e));
  ColorMatcher matcher(std::move(table));
  // For 24-bit pictures the masks stay 0 and these channels are not used.
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  const size_t stride = dibStride(l.width, 8);
  for (int32_t row = 0; row < l.height; ++row) {
    const uint8_t* in = sourceRow(bmp, l, row);
    uint8_t* out = bits.data() + size_t(row) * stride;
    for (int32_t x = 0; x < l.width; ++x) {
      Rgb rgb;
      if (l.bitCount == 24) {
        const uint8_t* p = in + 3 * size_t(x);
        // The file stores blue first, hence the reversed order.
        rgb = makeRgb(p[2], p[1], p[0]);
      } else {
        const uint32_t pixel =
            l.bitCount == 16 ? readLe16(in + 2 * size_t(x)) : readLe32(in + 4 * size_t(x));
        rgb = makeRgb(red.value(pixel), green.value(pixel), blue.value(pixel));
      }
      out[x] = matcher.nearest(rgb);
    }
  }
}

}  // namespace

BitmapInfo parseBmp(std::span<const uint8_t> bmp, const PaletteEntries& deepTarget,
                    std::vector<uint8_t>* bits) {
  const Layout l = readLayout(bmp);
  BitmapInfo info;
  info.width = l.width;
  info.height = l.height;
  info.bitCount = 8;
  if (l.bitCount <= 8) {
    const uint8_t* table = bmp.data() + l.tableOffset;
    for (size_t i = 0; i < l.tableEntries; ++i) {
      const uint8_t* entry = table + l.tableEntryBytes * i;
      info.colors[i] = {entry[0], entry[1], entry[2],
                        l.tableEntryBytes == 4 ? entry[3] : uint8_t(0)};
    }
  } else {
    // Deeper pictures take the whole target palette as their table, the same one decodeDeep
    // matches against, so indices and colours agree.
    for (size_t i = 0; i < info.colors.size(); ++i) info.colors[i] = toRgbQuad(deepTarget[i]);
  }
  if (!bits) return info;

  // Zero filling also sets the padding at the end of each row, which the decoders do not write.
  bits->assign(dibStride(l.width, 8) * size_t(l.height), 0);
  if (l.bitCount <= 8) {
    decodeIndexed(bmp, l, *bits);
  } else {
    decodeDeep(bmp, l, deepTarget, *bits);
  }
  return info;
}

std::vector<uint8_t> encodeBmp(const BitmapInfo& info, std::span<const uint8_t> bits) {
  std::vector<uint8_t> out = encodeBmpHeaders(info, bits.size());
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

std::vector<uint8_t> encodeBmpHeaders(const BitmapInfo& info, size_t bitsBytes) {
  const uint32_t bitsOffset = uint32_t(kBmpFileHeaderBytes + kBitmapInfoBytes);
  std::vector<uint8_t> out;
  // Room for the bits is reserved too, so encodeBmp can append them without another allocation.
  out.reserve(bitsOffset + bitsBytes);
  out.push_back('B');
  out.push_back('M');
  // The file size counts bits not yet appended, so the caller must write exactly bitsBytes after
  // these headers. A 320 × 200 picture has 64,000 bytes of bits and gives 65,078.
  appendLe32(out, uint32_t(bitsOffset + bitsBytes));
  appendLe16(out, 0);
  appendLe16(out, 0);
  appendLe32(out, bitsOffset);

  appendLe32(out, uint32_t(kBitmapInfoHeaderBytes));
  appendLe32(out, uint32_t(info.width));
  // A positive height marks the rows as bottom-up, the order parseBmp delivers.
  appendLe32(out, uint32_t(info.height));
  appendLe16(out, 1);  // planes
  appendLe16(out, info.bitCount);
  // Zero colours used means a full table for 8 bits, so all 256 entries must follow.
  for (int field = 0; field < 6; ++field) appendLe32(out, 0);  // compression to colours used
  for (const RgbQuad& c : info.colors) {
    out.insert(out.end(), {c.blue, c.green, c.red, c.reserved});
  }
  return out;
}

}  // namespace jv
