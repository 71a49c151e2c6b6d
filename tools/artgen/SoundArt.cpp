#include "SoundArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace artgen {
namespace {

constexpr uint32_t kRate = 11025;

struct Note {
  double hertz;
  int ms;
};

// A bell-like voice: a sine with a little of its octave and twelfth, a quick attack and a
// gentle decay, so the notes stay distinct without gaps between them.
void appendNote(std::string& samples, Note note, bool last) {
  const int frames = note.ms * static_cast<int>(kRate) / 1000;
  const int attack = static_cast<int>(kRate) / 200;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double phase = 2 * std::numbers::pi * note.hertz * t;
    const double voice =
        0.75 * std::sin(phase) + 0.17 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
    double envelope = i < attack ? static_cast<double>(i) / attack
                                 : std::exp(-1.2 * static_cast<double>(i - attack) / kRate);
    // The last note fades out to silence over its final fifth.
    const int fadeFrom = frames * 4 / 5;
    if (last && i > fadeFrom) envelope *= static_cast<double>(frames - i) / (frames - fadeFrom);
    const long value = std::lround(128 + 100 * envelope * voice);
    samples.push_back(static_cast<char>(std::clamp(value, 0L, 255L)));
  }
}

}  // namespace

ArtItem waveResource(const std::string& module, unsigned id, std::function<jv::WaveSound()> sound) {
  return {module + "/WAVE/" + std::to_string(id), [sound](const std::string& file) {
            if (!jv::WaveFile::write(file, sound())) {
              throw std::runtime_error("cannot write " + file);
            }
          }};
}

namespace {

jv::WaveSound emptySound() {
  jv::WaveSound sound;
  sound.channels = 1;
  sound.sampleRate = kRate;
  sound.bitsPerSample = 8;
  return sound;
}

}  // namespace

jv::WaveSound ringTone() {
  jv::WaveSound sound = emptySound();
  const int ring = static_cast<int>(kRate) * 2 / 5;
  const int pause = static_cast<int>(kRate) / 5;
  for (int n = 0; n < 2; ++n) {
    for (int i = 0; i < ring; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double voice = 0.5 * std::sin(2 * std::numbers::pi * 440 * t) +
                           0.5 * std::sin(2 * std::numbers::pi * 480 * t);
      // Short ramps at both ends keep the rings free of clicks.
      const double ramp = std::min({1.0, i / (kRate * 0.01), (ring - i) / (kRate * 0.01)});
      sound.samples.push_back(static_cast<char>(std::lround(128 + 90 * ramp * voice)));
    }
    if (n == 0) sound.samples.append(static_cast<size_t>(pause), static_cast<char>(128));
  }
  return sound;
}

jv::WaveSound chime() {
  jv::WaveSound sound = emptySound();
  appendNote(sound.samples, {1318.51, 150}, false);
  appendNote(sound.samples, {987.77, 200}, true);
  return sound;
}

jv::WaveSound greetingTune() {
  // C5 E5 G5 C6, a skip back to G5 and home on a held C6.
  const std::vector<Note> tune = {{523.25, 150},  {659.25, 150}, {783.99, 150},
                                  {1046.50, 250}, {783.99, 150}, {1046.50, 550}};
  jv::WaveSound sound;
  sound.channels = 1;
  sound.sampleRate = kRate;
  sound.bitsPerSample = 8;
  for (size_t n = 0; n < tune.size(); ++n) appendNote(sound.samples, tune[n], n + 1 == tune.size());
  return sound;
}

}  // namespace artgen
