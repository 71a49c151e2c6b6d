// The calendar file reader over hostile bytes: a file must read, read in part or be refused,
// never crash, and what reads (in part too) must write back to bytes that read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "CalendarFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::unique_ptr<CFullList> list = jv::calendar::DecodeCalendar(bytes);
  if (!list) return 0;
  bool damaged = false;
  if (!jv::calendar::DecodeCalendar(jv::calendar::EncodeCalendar(*list), &damaged) || damaged) {
    std::abort();
  }
  return 0;
}
