// The pictures of the desk program's screens, resources of its module "Joyvale":
//   PCX/1063         the selection screen (640 × 480): sky, hills and a board for the tiles
//   PCX/1072         a child's tile pressed (163 × 114), transparent outside the card
//   PCX/1200, 1201   the Stop (and Exit) button, up and down
//   PCX/1060 – 1062  the left arrow up, down and switched off; 1064 – 1066 the right one
//   PCX/1022, 1023   the Internet-disconnect button, up and down
//   PCX/1100 – 1105  the minimised shelf's small arrows, left then right
//   PCX/151          the badge of relaxed launching
//   PCX/1899         the tile of a minimised program that shows no icon
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> screensArt();

}  // namespace artgen
