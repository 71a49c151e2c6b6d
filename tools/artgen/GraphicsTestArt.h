// The graphics library's test pictures, resources of the modules its tests compile in:
//   GRAPHICSTEST/PCX/1000        the desk palette (a swatch of its colours)
//   GRAPHICSTEST/PCX/1234..1237  a picture button's up, down, focus and disabled faces
//   GRAPHICSTEST/PCX/1300        a ring with transparent outside and hole (the mask case)
//   GRAPHICSTEST/DIB/1300        the same ring as a BMP file
//   GRAPHICSTEST/PCX/1400        a small desk scene, drawn dimmed under buttons
//   THEMETEST/PCX/12000          a theme's picture (the ring), ACCTEST/PCX/12031 an
//                                accessory's picture (the up face)
//   THEMETEST/BITMAP/130         a theme's own dimming pattern: black columns, one in two
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> graphicsTestArt();

}  // namespace artgen
