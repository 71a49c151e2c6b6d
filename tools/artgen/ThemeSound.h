// The desk themes' sounds: short synthesised chimes, 8-bit mono PCM at 11025 Hz.
#pragma once

#include "ThemeStyle.h"
#include "WaveFile.h"

namespace artgen {

constexpr int kSoundRate = 11025;

// A theme's sound: offset 0 the desk's entry chime (a rising arpeggio), 1 to 6
// the accessories' click chimes (two notes each, one pair per offset).
jv::WaveSound themeSound(const ThemeStyle& style, int offset);

}  // namespace artgen
