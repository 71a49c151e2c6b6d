// The desk palette the art is drawn for: the 20 static colours at 0 to 9 and 246 to 255, the
// transparent colour at 10 and again at 39, and 234 colours for drawing (a 6 × 6 × 6 cube
// without black and white, greys and a few warm tones). Black and white appear only at 0 and
// 255, so that raster operations on palette indices see them as all zeros and all ones.
#pragma once

#include "PictureFormats.h"

namespace artgen {

constexpr int kTransparentIndex = 10;
constexpr int kTransparentTwin = 39;

const jv::PaletteEntries& deskPalette();

}  // namespace artgen
