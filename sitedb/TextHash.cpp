/*
 * Turns a text into a key one character at a time; both whole-text functions drop one final slash
 * and feed the same running hash, from the front or from the back.
 */
#include "TextHash.h"

namespace sitedb {

namespace {

std::string_view withoutFinalSlash(std::string_view text) {
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

}  // namespace

void TextHash::add(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // For "ab" the value goes from 0x61 to 0x610 + 0x62 = 0x672.
  value_ = (value_ << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
  const uint32_t high = value_ & 0xF0000000u;
  if (high != 0) value_ ^= high >> 24;
  value_ &= ~high;
}

uint32_t HashText(std::string_view text) {
  TextHash hash;
  for (char c : withoutFinalSlash(text)) hash.add(c);
  return hash.key();
}

uint32_t HashTextBackward(std::string_view text) {
  text = withoutFinalSlash(text);
  TextHash hash;
  for (auto c = text.rbegin(); c != text.rend(); ++c) hash.add(*c);
  return hash.key();
}

}  // namespace sitedb
