// RIFF/WAVE sound files: the reader for the desk's sounds and the writer of the recordings and
// of the generated art.
//
// Layout read: "RIFF" <size> "WAVE", then chunks of <4-byte id> <32-bit little-endian size>
// <bytes>, each padded to an even length. A "fmt " chunk (at least 16 bytes) must come before
// the "data" chunk; every other chunk ("LIST", "fact", ...) is skipped. Only PCM (format tag 1)
// with 8 bits (unsigned) or 16 bits (signed, little-endian) per sample, mono or stereo, at any
// rate above 0, is a sound; any other encoding is refused as no sound at all. The sizes are
// untrusted: the RIFF size is not relied on, a chunk before the data that runs past the end
// refuses the file, and a data chunk that runs past the end (a file cut short) keeps the whole
// sample frames that are there. The writer writes the canonical 44-byte header and the data,
// padded to an even length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jv {

struct WaveSound {
  uint16_t channels = 1;        // 1 or 2
  uint32_t sampleRate = 11025;  // frames per second
  uint16_t bitsPerSample = 8;   // 8 or 16
  std::string samples;          // the PCM frames as stored in the file

  uint32_t bytesPerFrame() const { return channels * (bitsPerSample / 8u); }
  uint64_t frameCount() const { return samples.size() / bytesPerFrame(); }
  // Length in milliseconds, rounded down.
  uint64_t durationMs() const { return frameCount() * 1000 / sampleRate; }
  bool operator==(const WaveSound&) const = default;
};

class WaveFile {
 public:
  // The largest file read: a long greeting at CD quality fits many times over.
  static constexpr uintmax_t kMaxFileBytes = 64u << 20;

  // The sound in `bytes`, or nothing when they do not hold a playable PCM sound.
  static std::optional<WaveSound> parse(std::string_view bytes);
  // The sound in `file`; nothing when the file cannot be read, is larger than kMaxFileBytes
  // or holds no playable sound.
  static std::optional<WaveSound> read(const std::filesystem::path& file);

  // The bytes of a file holding `sound` (its channels and bits must be ones parse() takes).
  static std::string serialize(const WaveSound& sound);
  // Writes `sound` to `file` through the atomic file writer; false with errno on failure.
  static bool write(const std::filesystem::path& file, const WaveSound& sound);
};

}  // namespace jv
