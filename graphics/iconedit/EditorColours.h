// The icon editor's colours: the 48 swatches of its colour palette, and the system's colour
// values turned into palette indices of the picture being edited.
//
// A colour is a jv::ColorRef: 0x00bbggrr (a plain colour), 0x02bbggrr (palette-relative, what
// the swatches and the colour picker give) or 0x010000ii (palette index ii). Plain and
// palette-relative colours take the nearest colour of the picture's table other than the
// transparent index 10, so that drawing never makes a hole; only PALETTEINDEX(10) draws
// transparent.
#pragma once

#include <QImage>
#include <array>

#include "RasterDC.h"

namespace jv::iconedit {

constexpr int kTransparentIndex = 10;
constexpr ColorRef PALETTERGB(int red, int green, int blue) {
  return 0x02000000u | RGB(red, green, blue);
}
constexpr ColorRef kEraserWhite = PALETTERGB(255, 255, 255);
constexpr ColorRef kPlainWhite = RGB(255, 255, 255);
constexpr ColorRef kTransparent = PALETTEINDEX(kTransparentIndex);

constexpr int kSwatchCount = 48;
// The swatches, three to a row: swatch i is at column i % 3, row i / 3.
const std::array<ColorRef, kSwatchCount>& Swatches();

// The palette index that `colour` draws with on `picture`.
uchar IndexOf(const QImage& picture, ColorRef colour);
// The palette-relative colour of a pixel (the colour picker's answer).
ColorRef PaletteRelativeColourAt(const QImage& picture, QPoint pixel);
// The colour a colour value shows on the picture's palette (as it would draw).
QColor ToQColor(ColorRef colour, const QImage& picture);

}  // namespace jv::iconedit
