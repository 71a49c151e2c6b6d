// The voice-mail store reader over hostile bytes: a store must read or be refused, never
// crash, and what reads must write back to bytes that read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "VMailStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto records =
      jv::vmail::DecodeVMailStore(std::string_view(reinterpret_cast<const char*>(data), size));
  if (records && jv::vmail::DecodeVMailStore(jv::vmail::EncodeVMailStore(*records)) != records) {
    std::abort();
  }
  return 0;
}
