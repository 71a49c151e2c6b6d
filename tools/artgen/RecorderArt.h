// The recording dialog's pictures: its board (2002), the Record, Stop and Play buttons, Cancel,
// and the two sets of Save pictures, "Envoyer" for voice messages (2044 to 2046) and "OK" for
// greetings (2047 to 2049); each button up, pressed and, where it has one, disabled.
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> recorderArt();

}  // namespace artgen
