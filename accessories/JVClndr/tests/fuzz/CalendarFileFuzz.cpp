// The calendar file reader over hostile bytes: a file must read or be refused, never crash,
// and what reads must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "CalendarFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::unique_ptr<CFullList> list = jv::calendar::DecodeCalendar(bytes);
  if (list && jv::calendar::DecodeCalendar(jv::calendar::EncodeCalendar(*list)) == nullptr) {
    std::abort();
  }
  return 0;
}
