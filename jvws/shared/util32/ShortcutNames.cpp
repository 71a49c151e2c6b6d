/*
 * Strips leading shell wording from a name by repeating one small parser until it no longer
 * matches.
 */
#include "ShortcutNames.h"

#include <string_view>

namespace jv {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool StripNumberedPrefix(std::string& name, std::string_view word, std::string_view link) {
  if (!name.starts_with(word)) return false;
  size_t at = word.size();
  if (at < name.size() && name[at] == '(') {
    size_t close = at + 1;
    while (close < name.size() && IsDigit(name[close])) ++close;
    if (close == name.size() || name[close] != ')') return false;
    at = close + 1;
    if (at < name.size() && name[at] == ' ') ++at;
  }
  if (name.compare(at, link.size(), link) != 0) return false;
  name.erase(0, at + link.size());
  return true;
}

void StripShortcutPrefixes(std::string& name) {
  // The order matters: "Shortcut to Copy (2) of Notes" becomes "Notes", but "Copy of Shortcut to
  // Notes" keeps "Shortcut to Notes".
  while (StripNumberedPrefix(name, "Shortcut ", "to ")) {
  }
  while (StripNumberedPrefix(name, "Copy ", "of ")) {
  }
}

}  // namespace jv
