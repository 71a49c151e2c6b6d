// The voice-mail accessory's pictures and sounds: its window and panes, their buttons, the
// counter's digits, its question, the adults' page buttons, the greetings and ring.
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> vmailArt();

}  // namespace artgen
