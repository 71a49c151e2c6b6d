// Reading and writing Windows BMP files held in memory.
//
// Read: a 14-byte file header ("BM", size, two reserved words, bits offset), an info header
// of 40, 108 or 124 bytes (the V3, V4 and V5 forms) or the 12-byte core header (colours of
// three bytes), the colour table where the header puts it, and the bits at the bits offset,
// bottom-up or top-down. Pictures of 1, 4, 8, 16, 24 and 32 bits, uncompressed or with
// bit-field masks, come out as 8-bit DIBs.
// Written: always the 8-bit form with a 40-byte header and 256 colours.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "PictureFormats.h"

namespace jv {

constexpr size_t kBmpFileHeaderBytes = 14;

// Parses a BMP file. Pictures of 8 bits or fewer keep their colour table (reserved bytes
// included); deeper ones are brought to the nearest colours of `deepTarget`, whose entries
// become the table. The bits are decoded only when `bits` is given. Throws PictureError
// (InvalidFile) for anything short, of the wrong type or impossible.
BitmapInfo parseBmp(std::span<const uint8_t> bmp, const PaletteEntries& deepTarget,
                    std::vector<uint8_t>* bits);

// The 8-bit BMP file of a DIB: bits offset 1,078, file size 1,078 + the bits.
std::vector<uint8_t> encodeBmp(const BitmapInfo& info, std::span<const uint8_t> bits);
// Its first 1,078 bytes, for `bitsBytes` bytes of bits written after them.
std::vector<uint8_t> encodeBmpHeaders(const BitmapInfo& info, size_t bitsBytes);

}  // namespace jv
