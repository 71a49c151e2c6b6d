/*
 * Edits a message head as plain text and hands back a new string, leaving the caller's head
 * untouched. replace() and remove() change only the first line that find() matches and return
 * nothing when there is none; removeAll() relies on that empty result to stop.
 */
#include "HeaderLines.h"

#include <cctype>

namespace HeaderLines {
namespace {

// Where the first line matching `key` starts, and where the line after it starts.
struct Match {
  size_t begin;
  size_t end;
};

// Compares up to and including the key's colon, ignoring case, so a key may be a bare "Host:" or a
// whole new line. With the key "Host: a", "HOST: b" matches and "Hostile: b" fails at index 4. A
// key without a colon matches nothing.
bool matches(std::string_view line, std::string_view key) {
  size_t colon = key.find(':');
  if (colon == std::string_view::npos || line.size() <= colon) return false;
  for (size_t i = 0; i <= colon; ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) !=
        std::tolower(static_cast<unsigned char>(key[i])))
      return false;
  }
  return true;
}

std::optional<Match> find(std::string_view head, std::string_view key, size_t from = 0) {
  for (size_t begin = from; begin < head.size();) {
    size_t lf = head.find('\n', begin);
    if (lf == std::string_view::npos) return std::nullopt;
    size_t end = lf + 1;
    // A line counts only when more text follows it, as the empty line does in a complete head.
    if (end < head.size() && matches(head.substr(begin, end - begin), key))
      return Match{begin, end};
    begin = end;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> replace(std::string_view head, std::string_view line) {
  std::optional<Match> m = find(head, line);
  if (!m) return std::nullopt;
  std::string out(head.substr(0, m->begin));
  out += line;
  // The new line may come with or without its line end; add() in contrast appends one each time.
  if (line.empty() || line.back() != '\n') out += "\r\n";
  out += head.substr(m->end);
  return out;
}

std::optional<std::string> remove(std::string_view head, std::string_view name) {
  std::optional<Match> m = find(head, name);
  if (!m) return std::nullopt;
  std::string out(head.substr(0, m->begin));
  out += head.substr(m->end);
  return out;
}

std::string removeAll(std::string_view head, std::string_view name) {
  // Each pass searches the shortened head from its start again.
  std::string out(head);
  while (std::optional<std::string> less = remove(out, name)) out = std::move(*less);
  return out;
}

std::string add(std::string_view head, std::string_view line) {
  size_t end = head.rfind("\r\n\r\n");
  // Keeps the CR LF of the last header line in front of the insertion: in "A: 1\r\n\r\n" the match
  // is at 4 and the new line goes in at 6, before the empty line. Without an empty line it goes at
  // the very end.
  size_t at = end == std::string_view::npos ? head.size() : end + 2;
  std::string out(head.substr(0, at));
  out += line;
  out += "\r\n";
  out += head.substr(at);
  return out;
}

}  // namespace HeaderLines
