// The desk's sounds, drawn as samples and written as wave files:
//   Joyvale/WAVE/1000  the standard greeting: a short cheerful tune (a rising major arpeggio
//                      that lands on a held top note), 8-bit mono at 11025 Hz, about 1.4 s
// and the voice mail's: a telephone's double ring, and a short two-note chime.
#pragma once

#include <functional>
#include <string>

#include "ArtSet.h"
#include "WaveFile.h"

namespace artgen {

// A WAVE resource of `module` written from a sound.
ArtItem waveResource(const std::string& module, unsigned id, std::function<jv::WaveSound()> sound);

jv::WaveSound greetingTune();
// Two rings of a telephone (two mixed tones, 0.4 s each, 0.2 s apart), about 1 s.
jv::WaveSound ringTone();
// A falling two-note chime, about 0.35 s.
jv::WaveSound chime();

}  // namespace artgen
