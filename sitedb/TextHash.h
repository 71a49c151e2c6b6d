// The hash behind every key of the site database. Keys are stored in the record file and the site
// index, so each step here is part of the file format.
//
// One step per character: h = (h << 4) + c, with c the character as a signed byte widened to 32
// bits and lower-cased only when it is 'A' to 'Z'; then the top four bits of h, when set, are
// folded into bits 4 to 7 and cleared. A key is h modulo kKeyModulus, below 1,299,709.
#pragma once

#include <cstdint>
#include <string_view>

namespace sitedb {

inline constexpr uint32_t kKeyModulus = 1299709;

// The running hash, for keys of every prefix of a text.
class TextHash {
 public:
  void add(char c);
  uint32_t key() const { return value_ % kKeyModulus; }

 private:
  uint32_t value_ = 0;
};

// The key of `text` read forwards, or backwards, leaving out one '/' at its end: "x" and "x/" give
// one key, "" and "/" give 0.
uint32_t HashText(std::string_view text);
uint32_t HashTextBackward(std::string_view text);

}  // namespace sitedb
