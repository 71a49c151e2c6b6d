// Turns what a capture device delivers, in whatever format it was opened with, into the
// recorder's samples: 8-bit unsigned mono at 11025 Hz. Channels are averaged; the rate is
// changed by averaging each output sample's span of input (partial samples weighted by how much
// of them falls in it), which keeps a tone's length and level and, going down in rate, damps
// what the lower rate cannot hold. The sums are exact integers, so no drift builds up over a
// long stream and chunks may split frames anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jv {

enum class CaptureSampleFormat { UInt8, Int16, Int32, Float };

struct CaptureFormat {
  int sampleRate = 11025;
  int channels = 1;
  CaptureSampleFormat sampleFormat = CaptureSampleFormat::UInt8;

  int bytesPerSample() const;
  int bytesPerFrame() const { return bytesPerSample() * channels; }
};

class Resampler {
 public:
  static constexpr int kOutputRate = 11025;

  // `input` must have a rate and channel count above 0.
  explicit Resampler(CaptureFormat input);

  // The output samples that the bytes complete; an incomplete frame or output sample waits
  // for the next chunk.
  std::string convert(std::string_view bytes);

 private:
  double frameValue(const char* frame) const;  // the channels' mean, -1 to 1

  CaptureFormat input_;
  std::string partialFrame_;
  // Of the output sample being filled: the weighted sum of its input and how much of it is
  // filled, in units of 1 / (input rate × output rate) seconds.
  double sum_ = 0;
  int64_t filled_ = 0;
};

}  // namespace jv
