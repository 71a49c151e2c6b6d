/*
 * Reduces each whole input frame to one value and spreads it over the output samples it overlaps,
 * measured in integer units. The unfinished frame and the unfinished output sample are kept
 * between calls, so one Resampler has to serve a single stream, with its chunks in order.
 */
#include "Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jv {

int CaptureFormat::bytesPerSample() const {
  switch (sampleFormat) {
    case CaptureSampleFormat::UInt8:
      return 1;
    case CaptureSampleFormat::Int16:
      return 2;
    case CaptureSampleFormat::Int32:
    case CaptureSampleFormat::Float:
      return 4;
  }
  return 1;
}

Resampler::Resampler(CaptureFormat input) : input_(input) {}

double Resampler::frameValue(const char* frame) const {
  double total = 0;
  const int size = input_.bytesPerSample();
  for (int channel = 0; channel < input_.channels; ++channel) {
    const char* sample = frame + channel * size;
    switch (input_.sampleFormat) {
      case CaptureSampleFormat::UInt8:
        total += (static_cast<uint8_t>(*sample) - 128) / 128.0;
        break;
      case CaptureSampleFormat::Int16: {
        int16_t value;
        // The bytes may lie at any address in the buffer, so they are copied out instead of being
        // read through a cast pointer.
        std::memcpy(&value, sample, sizeof value);
        total += value / 32768.0;
        break;
      }
      case CaptureSampleFormat::Int32: {
        int32_t value;
        std::memcpy(&value, sample, sizeof value);
        total += value / 2147483648.0;
        break;
      }
      case CaptureSampleFormat::Float: {
        float value;
        std::memcpy(&value, sample, sizeof value);
        // NaN and infinity count as silence; one of them would otherwise spoil the whole sum.
        total += std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        break;
      }
    }
  }
  return total / input_.channels;
}

std::string Resampler::convert(std::string_view bytes) {
  const size_t frameBytes = static_cast<size_t>(input_.bytesPerFrame());
  partialFrame_.append(bytes);
  const size_t frames = partialFrame_.size() / frameBytes;
  std::string out;
  out.reserve(frames * kOutputRate / static_cast<size_t>(input_.sampleRate) + 1);
  // An input frame spans kOutputRate units, an output sample the input rate's count of them.
  const int64_t outputSpan = input_.sampleRate;
  for (size_t i = 0; i < frames; ++i) {
    const double value = frameValue(partialFrame_.data() + i * frameBytes);
    int64_t left = kOutputRate;
    while (left > 0) {
      // At 44100 Hz four frames of 11025 units fill one output sample. At 8000 Hz one frame fills
      // a sample of 8000 units and leaves 3025 for the next.
      const int64_t take = std::min(left, outputSpan - filled_);
      sum_ += value * static_cast<double>(take);
      filled_ += take;
      left -= take;
      if (filled_ == outputSpan) {
        const double mean = sum_ / static_cast<double>(outputSpan);
        // Silence becomes 128 and -1 becomes 0; 1 would give 256 and is held at 255.
        out.push_back(static_cast<char>(std::clamp(std::lround(mean * 128 + 128), 0L, 255L)));
        sum_ = 0;
        filled_ = 0;
      }
    }
  }
  partialFrame_.erase(0, frames * frameBytes);
  return out;
}

}  // namespace jv
