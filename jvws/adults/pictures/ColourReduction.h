// Reduction of a true-colour picture to an 8-bit one of at most 256 colours. A picture of
// 256 colours or fewer keeps them exactly; any other gets a colour table by median cut of
// its colours, and each pixel the nearest colour of that table (looked up by its top five
// bits a channel) with Floyd-Steinberg error diffusion.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "PictureFormats.h"

namespace jv::pictures {

struct ReducedPicture {
  BitmapInfo info;            // the size and the colour table, unused entries black
  int colours = 0;            // entries of the table in use
  std::vector<uint8_t> bits;  // the 8-bit DIB: rows bottom first, each padded to 4 bytes
};

// `rgb` holds `width` × `height` pixels as red, green and blue bytes, top row first; both
// sides are at least 1.
ReducedPicture ReduceColours(std::span<const uint8_t> rgb, int width, int height);

}  // namespace jv::pictures
