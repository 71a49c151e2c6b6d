// Sounds the audio tests play into the test sound server, and where a recorded one is loud.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "SinkRecording.h"
#include "WaveFile.h"

namespace jv::test {

// A tone at half strength, 16-bit mono at 22050 Hz.
inline WaveSound Tone(double hertz, int ms) {
  WaveSound sound{1, 22050, 16, {}};
  for (int i = 0; i < ms * 22050 / 1000; ++i) {
    const auto value = int16_t(16000 * std::sin(2 * std::numbers::pi * hertz * i / 22050.0));
    sound.samples.push_back(char(value & 0xFF));
    sound.samples.push_back(char((value >> 8) & 0xFF));
  }
  return sound;
}

// The span of an 8-bit recording in which it is loud, in milliseconds.
inline std::optional<LoudSpan> LoudSpanOf(const WaveSound& sound) {
  int first = -1, last = -1;
  for (size_t i = 0; i < sound.samples.size(); ++i) {
    if (std::abs(int(uint8_t(sound.samples[i])) - 128) > 12) {
      if (first < 0) first = int(i);
      last = int(i);
    }
  }
  if (first < 0) return std::nullopt;
  return LoudSpan{first * 1000 / int(sound.sampleRate), last * 1000 / int(sound.sampleRate)};
}

}  // namespace jv::test
