/*
 * Splits a line in one pass, with the quoted flag deciding whether a blank ends the argument.
 */
#include "WindowsCommandLine.h"

namespace jv {

std::vector<std::string> SplitWindowsCommandLine(std::string_view line) {
  std::vector<std::string> argv;
  size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return argv;
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(line[i]))) {
      if (line[i] == '\\') {
        size_t backslashes = 0;
        while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
        if (i < line.size() && line[i] == '"') {
          argument.append(backslashes / 2, '\\');
          // Three backslashes and a quote give one backslash and a literal quote; after two, the
          // quote stays for the next turn to toggle grouping.
          if (backslashes % 2 == 1) argument += line[i++];
        } else {
          argument.append(backslashes, '\\');
        }
      } else if (line[i] == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          argument += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument += line[i++];
      }
    }
    // An empty argument is kept too, so "" on its own still counts as one.
    argv.push_back(std::move(argument));
  }
}

}  // namespace jv
