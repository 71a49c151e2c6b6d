// A desk theme's pictures and sounds, resources of its module ("decor11", "decor12",
// "decor15", "decor16"), by id from the theme's base:
//   PCX base + 0          the desk, 640 × 480: the scene, the shelves under the desk's shelf
//                         rectangles, and a ledge or a nail where each accessory stands
//   PCX base + 2          the thumbnail the desk changer shows, 282 × 88
//   PCX base + offset, +1 each placement's accessory, normal and pressed
//   PCX base + 140, 141   the e-mail box with mail waiting, normal and pressed
//   PCX base + 95         the voice-mail lamp
//   WAVE base + 0         the entry sound; base + 1 to 6 the accessories' click sounds
// Everything is drawn from the theme's record text in resources/<theme>/.
#pragma once

#include <string>
#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> themeArt(const std::string& theme);

}  // namespace artgen
