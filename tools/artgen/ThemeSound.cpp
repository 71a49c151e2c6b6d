#include "ThemeSound.h"

#include <algorithm>
#include <cmath>

#include "RiffBytes.h"

namespace artgen {
namespace {

struct Note {
  double start;  // seconds
  double frequency;
};

// A bell-like chime: each note a sine with one partial, struck at its start and fading out;
// the last 10 ms fade to silence so the sound ends without a click.
std::vector<uint8_t> chime(const ThemeStyle& style, const std::vector<Note>& notes,
                           double seconds) {
  const int count = int(seconds * kSoundRate);
  const int tail = kSoundRate / 100;
  std::vector<uint8_t> samples(count);
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / kSoundRate;
    double value = 0;
    for (const Note& note : notes) {
      if (t < note.start) continue;
      const double u = t - note.start;
      const double strike = std::min(1.0, u / 0.004);
      const double envelope = strike * std::exp(-style.fade * u);
      value += envelope * (std::sin(2 * M_PI * note.frequency * u) +
                           0.35 * std::exp(-style.fade * u) *
                               std::sin(2 * M_PI * note.frequency * style.overtone * u));
    }
    value *= 0.42 * std::min(1.0, double(count - i) / tail);
    samples[i] = uint8_t(std::clamp(128 + std::lround(value * 127), 1L, 255L));
  }
  return samples;
}

}  // namespace

std::vector<uint8_t> encodeWave8(const std::vector<uint8_t>& samples) {
  RiffBytes format;
  format.word(1);  // PCM
  format.word(1);  // mono
  format.dword(kSoundRate);
  format.dword(kSoundRate);  // bytes per second
  format.word(1);            // bytes per frame
  format.word(8);            // bits per sample
  RiffBytes body;
  body.fourcc("WAVE");
  body.chunk("fmt ", format.bytes());
  body.chunk("data", samples);
  RiffBytes file;
  file.chunk("RIFF", body.bytes());
  return file.bytes();
}

std::vector<uint8_t> themeSound(const ThemeStyle& style, int offset) {
  const auto& n = style.notes;
  if (offset == 0) {
    return chime(style, {{0.0, n[0]}, {0.12, n[2]}, {0.24, n[4]}, {0.36, n[5]}}, 1.0);
  }
  const double first = n[(offset - 1) % 6];
  return chime(style, {{0.0, first}, {0.07, first * 1.5}}, 0.35);
}

}  // namespace artgen
