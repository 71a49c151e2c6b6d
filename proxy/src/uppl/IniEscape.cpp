/*
 * Translates in both directions through one table, kEscapes, so that IniUnescape(IniEscape(s))
 * gives back s: "a=b" is stored as "a\-b".
 */
#include "IniEscape.h"

namespace {

// Pairs of a character and the letter that follows the backslash in the file.
constexpr struct {
  // The escaped letters must stay distinct and the backslash must stay in the table; otherwise a
  // backslash followed by "n" in a value would come back as a newline.
  char plain;
  char escaped;
} kEscapes[] = {{'\n', 'n'}, {'\r', 'r'}, {'=', '-'}, {'[', '{'}, {']', '}'}, {'\\', '\\'}};

}  // namespace

std::string IniEscape(std::string_view text) {
  std::string result;
  for (char c : text) {
    char escaped = '\0';
    for (const auto& e : kEscapes) {
      if (e.plain == c) escaped = e.escaped;
    }
    if (escaped) result += '\\';
    result += escaped ? escaped : c;
  }
  return result;
}

std::string IniUnescape(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      result += text[i];
    } else if (++i < text.size()) {
      char plain = text[i];
      for (const auto& e : kEscapes) {
        if (e.escaped == text[i]) plain = e.plain;
      }
      result += plain;
    }
  }
  return result;
}
