#include "CharacterReferences.h"

#include <algorithm>
#include <cstdint>

namespace {

struct NamedReference {
  std::string_view name;  // without '&' and ';'
  std::string_view text;
  bool bare;  // also recognised without ';'
};

// The named references whose characters are all ASCII.
constexpr NamedReference kNamed[] = {
    {"AMP", "&", true},       {"DiacriticalGrave", "`", false},
    {"GT", ">", true},        {"Hat", "^", false},
    {"LT", "<", true},        {"NewLine", "\n", false},
    {"QUOT", "\"", true},     {"Tab", "\t", false},
    {"UnderBar", "_", false}, {"VerticalLine", "|", false},
    {"amp", "&", true},       {"apos", "'", false},
    {"ast", "*", false},      {"bsol", "\\", false},
    {"colon", ":", false},    {"comma", ",", false},
    {"commat", "@", false},   {"dollar", "$", false},
    {"equals", "=", false},   {"excl", "!", false},
    {"fjlig", "fj", false},   {"grave", "`", false},
    {"gt", ">", true},        {"lbrace", "{", false},
    {"lbrack", "[", false},   {"lcub", "{", false},
    {"lowbar", "_", false},   {"lpar", "(", false},
    {"lsqb", "[", false},     {"lt", "<", true},
    {"midast", "*", false},   {"num", "#", false},
    {"percnt", "%", false},   {"period", ".", false},
    {"plus", "+", false},     {"quest", "?", false},
    {"quot", "\"", true},     {"rbrace", "}", false},
    {"rbrack", "]", false},   {"rcub", "}", false},
    {"rpar", ")", false},     {"rsqb", "]", false},
    {"semi", ";", false},     {"sol", "/", false},
    {"verbar", "|", false},   {"vert", "|", false},
};

// What the code points 0x80 to 0x9F stand for in a numeric reference (Windows-1252); 0 where
// the code point stays.
constexpr uint16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code point a numeric reference's number stands for.
uint32_t NumericCodePoint(uint32_t number) {
  if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) return 0xFFFD;
  if (number >= 0x80 && number <= 0x9F && kWindows1252[number - 0x80]) {
    return kWindows1252[number - 0x80];
  }
  return number;
}

// A numeric reference at value[at] ("&#…"): appends its character and returns its length, or
// returns 0 when no digit follows.
size_t DecodeNumeric(std::string_view value, size_t at, std::string& out) {
  size_t i = at + 2;
  int base = 10;
  if (i < value.size() && (value[i] == 'x' || value[i] == 'X')) {
    base = 16;
    ++i;
  }
  size_t digits = i;
  uint32_t number = 0;
  for (; i < value.size(); ++i) {
    int digit = HexValue(value[i]);
    if (digit < 0 || digit >= base) break;
    number = std::min<uint32_t>(number * base + digit, 0x110000);
  }
  if (i == digits) return 0;
  if (i < value.size() && value[i] == ';') ++i;
  AppendUtf8(out, NumericCodePoint(number));
  return i - at;
}

// A named reference of the table at value[at]: appends its text and returns its length, or
// returns 0.
size_t DecodeNamed(std::string_view value, size_t at, std::string& out) {
  size_t end = at + 1;
  while (end < value.size() && IsAsciiAlnum(value[end])) ++end;
  std::string_view word = value.substr(at + 1, end - at - 1);
  bool semicolon = end < value.size() && value[end] == ';';
  for (const NamedReference& ref : kNamed) {
    if (semicolon && word == ref.name) {
      out += ref.text;
      return word.size() + 2;
    }
    // Without ';' only the longest bare name counts, and only when it is not followed by an
    // alphanumeric character or '='.
    if (ref.bare && word.starts_with(ref.name)) {
      size_t after = at + 1 + ref.name.size();
      if (after < value.size() && (IsAsciiAlnum(value[after]) || value[after] == '=')) continue;
      out += ref.text;
      return ref.name.size() + 1;
    }
  }
  return 0;
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    size_t used = 0;
    if (value[i] == '&' && i + 1 < value.size()) {
      used = value[i + 1] == '#' ? DecodeNumeric(value, i, out) : DecodeNamed(value, i, out);
    }
    if (used == 0) {
      out += value[i];
      used = 1;
    }
    i += used;
  }
  return out;
}
