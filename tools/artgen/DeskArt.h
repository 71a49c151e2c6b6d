// The desk program's pictures, resources of its module "Joyvale":
//   Joyvale/PCX/1000  the desk palette: the desk takes its palette from this picture's colour
//                     table; the picture itself is one transparent pixel.
//   Joyvale/BITMAP/135 the hatch of the accessory mode, an 8 × 8 checkerboard
//   Joyvale/BITMAP/199 the border pattern: a course of bricks
//   Joyvale/WAVE/1000  the standard greeting (SoundArt.h)
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> deskArt();

}  // namespace artgen
