/*
 * Converts between UTF-8 and two older encodings, one code point at a time. Both decoders put out
 * text through appendUtf8 and have an answer for any input, while the encoder pulls code points
 * through nextUtf8 and gives up at the first one it cannot express. kHigh serves both directions:
 * indexed by byte when decoding, searched by value when encoding.
 */
#include "TextDecoding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace jv {
namespace {

// Code points of 0x80 to 0x9F; the rest of Windows-1252 is Latin-1.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The caller passes a real code point: surrogates and values past 0x10FFFF are not checked here.
// For example 0x20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

// The next code point of UTF-8 text at `i`, moving `i` past it; none when the bytes there are
// not a well-formed sequence.
std::optional<char32_t> nextUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // Leads 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards would pass 0x10FFFF, so
  // they get length 0, as a stray continuation byte does.
  int length = lead < 0x80                   ? 1
               : lead >= 0xC2 && lead < 0xE0 ? 2
               : lead >= 0xE0 && lead < 0xF0 ? 3
               : lead >= 0xF0 && lead < 0xF5 ? 4
                                             : 0;
  if (length == 0 || i + length > text.size()) return std::nullopt;
  // The shifted mask strips the length bits of the lead: for three bytes 0x7F >> 3 is 0x0F, so
  // 0xE2 leaves 0x02.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length. E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, and is
  // refused as overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
  i += length;
  return c;
}

}  // namespace

std::optional<std::string> encodeWindows1252(std::string_view utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = nextUtf8(utf8, i);
    if (!c) return std::nullopt;
    if (*c < 0x80 || (*c >= 0xA0 && *c < 0x100)) {
      bytes += static_cast<char>(*c);
      continue;
    }
    // The position found is the byte: U+20AC at index 0 becomes 0x80, U+0178 at index 31 becomes
    // 0x9F.
    const char16_t* high = std::find(std::begin(kHigh), std::end(kHigh), *c);
    if (high == std::end(kHigh)) return std::nullopt;
    bytes += static_cast<char>(0x80 + (high - kHigh));
  }
  return bytes;
}

std::string decodeWindows1252(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    appendUtf8(text, byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte);
  }
  return text;
}

std::string decodeUtf16Le(std::string_view bytes) {
  std::string text;
  auto unitAt = [&](size_t i) -> char32_t {
    return static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  };
  size_t units = bytes.size() / 2;
  for (size_t i = 0; i < units; ++i) {
    char32_t unit = unitAt(i);
    if (isHighSurrogate(unit) && i + 1 < units && isLowSurrogate(unitAt(i + 1))) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      // Only this one unit is replaced; the unit after it is decoded on its own.
      appendUtf8(text, 0xFFFD);
    } else {
      appendUtf8(text, unit);
    }
  }
  return text;
}

}  // namespace jv
