/*
 * Rewrites a response head for a browser connection that closes after the answer. The status line
 * and the other headers are kept, hop headers are dropped, each line ends in CR LF, and one
 * "Connection: close" finishes the head.
 */
#include "BrowserHead.h"

#include <array>

#include "AsciiLower.h"
#include "_DocumentInfo.h"

namespace {

constexpr std::array<std::string_view, 3> kHopHeaders = {"connection", "keep-alive",
                                                         "proxy-connection"};

bool isHopHeader(std::string_view line) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  // Blanks before the colon are cut, so "Connection : x" is matched too.
  std::string_view name = line.substr(0, colon);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  std::string lowered = asciiLower(name);
  for (std::string_view hop : kHopHeaders) {
    if (lowered == hop) return true;
  }
  return false;
}

// The next line of rest without its line end (CR LF, LF or CR); rest moves past it.
std::string_view takeLine(std::string_view& rest) {
  size_t end = rest.find_first_of("\r\n");
  std::string_view line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
  } else {
    // CR LF counts as one line end; taken as two, it would leave an empty line, which browserHead
    // reads as the end of the head.
    size_t skip = (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1;
    rest.remove_prefix(end + skip);
  }
  return line;
}

}  // namespace

std::string browserHead(std::string_view head) {
  if (head.substr(0, 4) != "HTTP") return std::string(head);
  std::string_view rest = head;
  std::string out(takeLine(rest));
  out += "\r\n";
  // Keeps its value over continuation lines, so a dropped header's folded lines go with it.
  bool dropping = false;
  while (!rest.empty()) {
    std::string_view line = takeLine(rest);
    if (line.empty()) break;
    // A continuation line belongs to the header before it.
    bool continuation = line[0] == ' ' || line[0] == '\t';
    if (!continuation) dropping = isHopHeader(line);
    if (dropping) continue;
    out += line;
    out += "\r\n";
  }
  out += "Connection: close\r\n\r\n";
  return out;
}

void prepareBrowserHead(_DocumentInfo& facts) {
  std::string head = browserHead(facts.header());
  facts.setHeader(head.c_str());
}
