/*
 * Turns PCM wave files into WaveSound values and back. parse() walks the chunks of a byte string,
 * where the format chunk creates the sound and the data chunk completes it; read() only loads a
 * file within the size limit and hands it on. serialize() builds the same layout for write().
 * Multi-byte fields are put together byte by byte, so the machine's own byte order does not
 * matter.
 */
#include "WaveFile.h"

#include <cerrno>
#include <fstream>

#include "AtomicFile.h"

namespace jv {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr size_t kHeaderBytes = 12;     // "RIFF" <size> "WAVE"
constexpr size_t kChunkHeadBytes = 8;   // <id> <size>
constexpr size_t kPcmFormatBytes = 16;  // the fields of a PCM "fmt " chunk

// The caller makes sure that at + 1 is inside `bytes`. Without the unsigned casts a byte from 0x80
// up would be sign-extended over the other half.
uint16_t get16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

uint32_t get32(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(get16(bytes, at)) | static_cast<uint32_t>(get16(bytes, at + 2))
                                                       << 16;
}

void put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value & 0xFFFF));
  put16(out, static_cast<uint16_t>(value >> 16));
}

// The fields of a "fmt " chunk when they describe a sound the reader takes.
std::optional<WaveSound> parseFormat(std::string_view format) {
  // A longer chunk is taken and its extra bytes ignored. The byte rate and block size at offsets 8
  // to 13 are not compared with the other fields.
  if (format.size() < kPcmFormatBytes || get16(format, 0) != kFormatPcm) return std::nullopt;
  WaveSound sound;
  sound.channels = get16(format, 2);
  sound.sampleRate = get32(format, 4);
  sound.bitsPerSample = get16(format, 14);
  // These checks also keep bytesPerFrame() at 1, 2 or 4 and the rate above 0, which parse(),
  // frameCount() and durationMs() divide by.
  if (sound.channels != 1 && sound.channels != 2) return std::nullopt;
  if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) return std::nullopt;
  if (sound.sampleRate == 0) return std::nullopt;
  return sound;
}

}  // namespace

std::optional<WaveSound> WaveFile::parse(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return std::nullopt;
  std::optional<WaveSound> sound;
  size_t at = kHeaderBytes;
  // `at` never passes the end, so the subtraction cannot wrap. Fewer than eight bytes left over
  // end the walk.
  while (bytes.size() - at >= kChunkHeadBytes) {
    const std::string_view id = bytes.substr(at, 4);
    const uint64_t size = get32(bytes, at + 4);
    at += kChunkHeadBytes;
    const size_t left = bytes.size() - at;
    if (id == "data") {
      if (!sound) return std::nullopt;  // the data cannot be read without its format
      const size_t kept = size < left ? static_cast<size_t>(size) : left;
      // Drops a partial last frame: with 16-bit stereo, 10 bytes left keep 8.
      sound->samples.assign(bytes.substr(at, kept - kept % sound->bytesPerFrame()));
      return sound;
    }
    // Must come before `at` moves on, or it could pass the end.
    if (size > left) return std::nullopt;
    if (id == "fmt ") {
      sound = parseFormat(bytes.substr(at, static_cast<size_t>(size)));
      if (!sound) return std::nullopt;
    }
    at += static_cast<size_t>(size);
    if (size % 2 != 0 && at < bytes.size()) ++at;  // the pad byte after an odd chunk
  }
  return std::nullopt;
}

std::optional<WaveSound> WaveFile::read(const std::filesystem::path& file) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Fewer bytes than announced may have come; parse() must not see the zero filling as samples.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return parse(bytes);
}

std::string WaveFile::serialize(const WaveSound& sound) {
  const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size());
  const uint32_t padding = dataBytes % 2;
  std::string out;
  out.reserve(44 + dataBytes + padding);
  out += "RIFF";
  // Counts all that follows this field: 5 data bytes give 36 + 5 + 1 = 42, in a file of 50 bytes.
  // The data chunk's own size leaves the padding out.
  put32(out, 4 + kChunkHeadBytes + kPcmFormatBytes + kChunkHeadBytes + dataBytes + padding);
  out += "WAVEfmt ";
  put32(out, kPcmFormatBytes);
  put16(out, kFormatPcm);
  put16(out, sound.channels);
  put32(out, sound.sampleRate);
  put32(out, sound.sampleRate * sound.bytesPerFrame());
  put16(out, static_cast<uint16_t>(sound.bytesPerFrame()));
  put16(out, sound.bitsPerSample);
  out += "data";
  put32(out, dataBytes);
  out += sound.samples;
  if (padding) out.push_back('\0');
  return out;
}

bool WaveFile::write(const std::filesystem::path& file, const WaveSound& sound) {
  // Also keeps the sample size within the 32 bits serialize() narrows it to.
  if (sound.samples.size() > kMaxFileBytes) {
    errno = EFBIG;
    return false;
  }
  return WriteFileAtomically(file, serialize(sound));
}

}  // namespace jv
