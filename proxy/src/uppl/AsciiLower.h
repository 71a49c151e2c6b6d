// Lower-casing for protocol text (header names and values, schemes, host names): ASCII letters
// only, whatever the process locale, so that matching never depends on the user's language.
#pragma once

#include <string>
#include <string_view>

inline char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline std::string asciiLower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = asciiLower(c);
  return lowered;
}
