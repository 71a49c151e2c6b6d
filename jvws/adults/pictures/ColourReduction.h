// Reduction of a true-colour picture to an 8-bit one of at most 256 colours. A picture of
// 256 colours or fewer keeps them exactly; any other gets a colour table by median cut of
// its colours, and each pixel the nearest colour of that table (looked up by its top five
// bits a channel) with Floyd-Steinberg error diffusion.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "PictureFormats.h"

namespace jv::pictures {

struct ReducedPicture {
  BitmapInfo info;            // the size and the colour table, unused entries black
  int colours = 0;            // entries of the table in use
  std::vector<uint8_t> bits;  // the 8-bit DIB: rows bottom first, each padded to 4 bytes
};

// Writes row `y` (0 is the top) of the picture into `rgb`: `width` pixels as red, green and
// blue bytes. Rows are asked for in order, twice for a picture of many colours.
using RowReader = std::function<void(int y, uint8_t* rgb)>;

// Reduces a picture of `width` × `height` pixels, both at least 1, read row by row: the
// whole picture is never held at full colour.
ReducedPicture ReduceColours(int width, int height, const RowReader& readRow);

}  // namespace jv::pictures
