// Fuzz target for the wave reader: any bytes must be read or refused without a fault; what is
// read must be a sound the player takes, no larger than the input, and written out it must
// read back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "WaveFile.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "wave fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<jv::WaveSound> sound = jv::WaveFile::parse(bytes);
  if (!sound) return 0;
  if (sound->channels != 1 && sound->channels != 2) fail("channels");
  if (sound->bitsPerSample != 8 && sound->bitsPerSample != 16) fail("bits per sample");
  if (sound->sampleRate == 0) fail("sample rate");
  if (sound->samples.size() % sound->bytesPerFrame() != 0) fail("partial frame");
  if (sound->samples.size() > size) fail("more samples than bytes");
  if (jv::WaveFile::parse(jv::WaveFile::serialize(*sound)) != sound) fail("round trip");
  return 0;
}
