// Cutting UTF-8 text to a number of bytes without splitting a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jv {

// The length of the longest prefix of `text` of at most `limit` bytes that ends on a
// character boundary.
inline size_t Utf8Prefix(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t end = limit;
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace jv
