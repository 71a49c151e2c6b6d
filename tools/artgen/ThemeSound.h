// The desk themes' sounds: short synthesised chimes, 8-bit mono PCM at 11025 Hz, written as
// RIFF WAVE files.
#pragma once

#include <cstdint>
#include <vector>

#include "ThemeStyle.h"

namespace artgen {

constexpr int kSoundRate = 11025;

// The WAVE file of 8-bit mono samples at kSoundRate (128 is silence).
std::vector<uint8_t> encodeWave8(const std::vector<uint8_t>& samples);

// The samples of a theme's sound: offset 0 the desk's entry chime (a rising arpeggio), 1 to 6
// the accessories' click chimes (two notes each, one pair per offset).
std::vector<uint8_t> themeSound(const ThemeStyle& style, int offset);

}  // namespace artgen
