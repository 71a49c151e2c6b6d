/*
 * Decodes text by collecting 6-bit values in an accumulator and taking a byte out whenever eight
 * bits are there.
 */
#include "Base64Decode.h"

#include <cstdint>

namespace {

// The character's 6-bit value, or -1 outside the alphabet.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool Base64Decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.empty() || text.size() % 4 != 0) return false;
  // Only the final one or two "=" are cut off; one left in the data fails in sextet.
  size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  std::string_view data = text.substr(0, text.size() - padding);
  uint32_t bits = 0;
  int count = 0;
  for (char c : data) {
    int value = sextet(c);
    if (value < 0) {
      out.clear();
      return false;
    }
    // For "TW", 19 and 22 give 1238 with 12 bits; shifted right by 4 that is 77, "M".
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return true;
}
