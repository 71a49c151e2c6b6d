// The calendar's pictures: its window's background, the sticker sheet, the sixth row's
// pictures, the buttons of its bar and sticker box, and the adults' page buttons.
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> calendarArt();

}  // namespace artgen
