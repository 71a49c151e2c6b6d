// Reading ZSoft PCX pictures (version 5, run-length coded) held in memory.
//
// Layout: a 128-byte header, the coded scan lines, then a marker byte and a palette of 256
// red, green, blue triples, the last 768 bytes of the file. Only one-plane 8-bit pictures
// (or planes × bits that make 8) are taken; anything else is refused as invalid.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "PictureFormats.h"

namespace jv {

constexpr size_t kPcxHeaderBytes = 128;
constexpr size_t kPcxPaletteBytes = 768;
// Header, marker byte and palette: the least a picture with its palette can be.
constexpr size_t kPcxMinimumWithPalette = kPcxHeaderBytes + 1 + kPcxPaletteBytes;

struct PcxHeader {
  int32_t width = 0;            // xmax − xmin + 1
  int32_t height = 0;           // ymax − ymin + 1
  int bitCount = 0;             // planes × bits per pixel per plane
  size_t bytesPerScanLine = 0;  // planes × bytes per line
};

// Reads the header; throws PictureError (InvalidFile) when the data is shorter than the
// header or describes an impossible picture.
PcxHeader readPcxHeader(std::span<const uint8_t> pcx);

// The palette in the last 768 bytes; throws PictureError (InvalidFile) when the data cannot
// hold a header, a marker byte and a palette. The marker byte is not checked.
PaletteEntries readPcxPalette(std::span<const uint8_t> pcx);

// The coded scan lines: from the end of the header to the palette's marker byte when the
// palette is used, else to the end of the data.
std::span<const uint8_t> pcxCodedData(std::span<const uint8_t> pcx, bool withPalette);

// Decodes scan lines into rows of dibStride(width, 8) bytes, the first scan line into the
// last row. A count byte (192 or more) repeats the next byte (its low six bits) times; a run
// never passes the end of its scan line, bytes past the row's stride are dropped, and rows
// that the data does not reach stay 0. Throws PictureError (InvalidFile), before allocating,
// for a picture far larger than its coded data could ever fill.
std::vector<uint8_t> decodePcxBits(const PcxHeader& header, std::span<const uint8_t> coded);

}  // namespace jv
