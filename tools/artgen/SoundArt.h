// The desk's sounds, drawn as samples and written as wave files:
//   Joyvale/WAVE/1000  the standard greeting: a short cheerful tune (a rising major arpeggio
//                      that lands on a held top note), 8-bit mono at 11025 Hz, about 1.4 s
#pragma once

#include <functional>
#include <string>

#include "ArtSet.h"
#include "WaveFile.h"

namespace artgen {

// A WAVE resource of `module` written from a sound.
ArtItem waveResource(const std::string& module, unsigned id, std::function<jv::WaveSound()> sound);

jv::WaveSound greetingTune();

}  // namespace artgen
