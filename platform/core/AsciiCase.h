// Names compared the way the system compares them: ignoring the case of ASCII letters only.
//
// Registry keys and values, profile sections and keys, module and string-table names all use
// these. Folding is to upper case, as Windows folds, so '_' and '[' sort after the letters.
// Bytes outside ASCII (UTF-8 sequences) are compared as they are.
#pragma once

#include <string>
#include <string_view>

namespace jv {

inline char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline std::string asciiUpper(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = asciiUpper(c);
  return folded;
}

inline std::string asciiLower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return folded;
}

inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace jv
