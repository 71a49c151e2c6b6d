// The e-mail accessory's pictures: its windows, their buttons and questions, the wait
// picture, its desk pictures and the adults' page buttons.
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> emailArt();

}  // namespace artgen
