// The resampler turns the formats capture devices give into the recorder's 8-bit mono 11025 Hz
// and keeps a tone's length, level and pitch, whatever the chunks the device delivers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "Resampler.h"

namespace jv::test {
namespace {

constexpr double kToneHz = 440;
// Half strength leaves headroom: in 8 bits the peaks are 64 and 192, while full strength would
// round to 256 and wrap round to 0.
constexpr double kAmplitude = 0.5;

// One second of a 440 Hz tone at half strength in `format`, the same in every channel.
std::string Tone(const CaptureFormat& format) {
  std::string bytes;
  for (int i = 0; i < format.sampleRate; ++i) {
    const double value =
        kAmplitude * std::sin(2 * std::numbers::pi * kToneHz * i / format.sampleRate);
    for (int channel = 0; channel < format.channels; ++channel) {
      // Room for the widest format; only bytesPerSample() bytes of it are appended below.
      char sample[4];
      switch (format.sampleFormat) {
        case CaptureSampleFormat::UInt8:
          sample[0] = char(std::lround(value * 128 + 128));
          break;
        case CaptureSampleFormat::Int16: {
          const auto v = int16_t(std::lround(value * 32767));
          std::memcpy(sample, &v, 2);
          break;
        }
        case CaptureSampleFormat::Int32: {
          const auto v = int32_t(std::lround(value * 2147483647.0));
          std::memcpy(sample, &v, 4);
          break;
        }
        case CaptureSampleFormat::Float: {
          const auto v = float(value);
          std::memcpy(sample, &v, 4);
          break;
        }
      }
      bytes.append(sample, size_t(format.bytesPerSample()));
    }
  }
  return bytes;
}

struct Case {
  const char* name;
  CaptureFormat format;
};

class ResamplerTest : public testing::TestWithParam<Case> {};

TEST_P(ResamplerTest, KeepsAToneLengthLevelAndPitch) {
  const CaptureFormat format = GetParam().format;
  const std::string input = Tone(format);
  Resampler resampler(format);
  std::string out;
  // Chunks of an odd size split frames and samples anywhere.
  for (size_t at = 0; at < input.size(); at += 1001) {
    // A stereo float frame has 8 bytes and 1001 = 125 × 8 + 1, so the first chunk ends one byte
    // into a frame. The resampler has to carry such leftovers over to the next call.
    out += resampler.convert(std::string_view(input).substr(at, 1001));
  }
  EXPECT_NEAR(double(out.size()), 11025, 1);

  double squares = 0;
  int crossings = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // char may be signed, so without the cast 0xff would count as -1 instead of 255.
    const int value = uint8_t(out[i]) - 128;
    squares += double(value) * value;
    // A sample of exactly 128 belongs to the upper side, so a wave that rests on the middle is not
    // counted twice.
    if (i > 0 && (uint8_t(out[i - 1]) < 128) != (uint8_t(out[i]) < 128)) ++crossings;
  }
  const double rms = std::sqrt(squares / double(out.size()));
  // The RMS of a sine is its peak over √2: 64 / 1.414 is about 45.3.
  EXPECT_NEAR(rms, kAmplitude * 128 / std::numbers::sqrt2, 2.5);
  // A sine crosses the middle twice in each cycle, so one second at 440 Hz gives about 880
  // crossings.
  EXPECT_NEAR(crossings, 2 * kToneHz, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ResamplerTest,
    testing::Values(Case{"Float48kStereo", {48000, 2, CaptureSampleFormat::Float}},
                    Case{"Int16At44k", {44100, 1, CaptureSampleFormat::Int16}},
                    Case{"Int32At22kStereo", {22050, 2, CaptureSampleFormat::Int32}},
                    Case{"UInt8At8kUp", {8000, 1, CaptureSampleFormat::UInt8}},
                    Case{"TheRecordersOwn", {11025, 1, CaptureSampleFormat::UInt8}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Resampler, TheRecordersOwnFormatPassesUnchanged) {
  // The length is given because the first byte is zero and would otherwise end the string at once.
  const std::string samples("\x00\x40\x80\xc0\xff\x7f", 6);
  Resampler resampler({11025, 1, CaptureSampleFormat::UInt8});
  EXPECT_EQ(resampler.convert(samples), samples);
}

TEST(Resampler, ChannelsAreAveragedAndWildValuesClipped) {
  Resampler resampler({11025, 2, CaptureSampleFormat::Float});
  // Frame by frame: 1 and -1 average to silence, 0x80; 1 and 1 reach the top, 0xff; 5 and 5 are
  // clipped to the same 0xff; NaN becomes silence.
  const float frames[] = {1.0f, -1.0f, 1.0f, 1.0f, 5.0f, 5.0f, NAN, NAN};
  const std::string out =
      resampler.convert(std::string_view(reinterpret_cast<const char*>(frames), sizeof frames));
  EXPECT_EQ(out, std::string("\x80\xff\xff\x80", 4));
}

}  // namespace
}  // namespace jv::test
