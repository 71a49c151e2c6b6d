/*
 * Checks the head of an HTTP/1.x request and rewrites its target in normal form. normalize splits
 * off the request line for parseLine, walks the header lines to check them and find Host, and then
 * has RequestTarget judge the target. A failed check gives nullopt, so a caller gets a complete
 * head or none. The parts are views into the caller's text, which must outlive a Line.
 */
#include "RequestHead.h"

#include <algorithm>

#include "AsciiLower.h"
#include "RequestTarget.h"

namespace RequestHead {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kVersionStart = "HTTP/1.";

bool isTokenCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

// Visible ASCII, or a byte above it.
bool isTargetCharacter(char c) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
  // comparison.
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte != 0x7F;
}

// The same, blanks and tabs.
bool isValueCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
}

std::string_view trimmed(std::string_view value) {
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return value.substr(first, value.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

std::optional<Line> parseLine(std::string_view line) {
  const size_t first = line.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  // Everything after the second blank is the version, so in "GET /a b HTTP/1.1" it becomes "b
  // HTTP/1.1" and fails the size check. Two blanks in a row leave an empty target, which is
  // refused too.
  const Line parsed{line.substr(0, first), line.substr(first + 1, second - first - 1),
                    line.substr(second + 1)};
  const std::string_view target = parsed.target;
  const std::string_view version = parsed.version;
  if (!isToken(parsed.method) || target.empty() ||
      !std::all_of(target.begin(), target.end(), isTargetCharacter) ||
      version.size() != kVersionStart.size() + 1 || !version.starts_with(kVersionStart) ||
      version.back() < '0' || version.back() > '9')
    return std::nullopt;
  return parsed;
}

bool isConnect(std::string_view method) {
  return asciiLower(method) == "connect";
}

std::optional<std::string> normalize(std::string_view head) {
  if (!head.ends_with(kHeadEnd)) return std::nullopt;
  // Always found, as the head ends with two line ends.
  const size_t lineEnd = head.find(kLineEnd);
  const std::optional<Line> line = parseLine(head.substr(0, lineEnd));
  if (!line) return std::nullopt;
  int hosts = 0;
  std::string_view host;
  // The header lines, each with its line end; the empty line is left out.
  std::string_view fields = head.substr(lineEnd + kLineEnd.size());
  // "GET / HTTP/1.1\r\nHost: a\r\n\r\n" leaves "Host: a\r\n". What remains is empty or ends with a
  // line end, so the search in the loop cannot fail.
  fields.remove_suffix(kLineEnd.size());
  while (!fields.empty()) {
    const size_t end = fields.find(kLineEnd);
    const std::string_view field = fields.substr(0, end);
    fields.remove_prefix(end + kLineEnd.size());
    const size_t colon = field.find(':');
    // An empty line before the end has no colon and is refused, so nothing can follow the head. A
    // blank before the colon or at the start of a line also fails, as it is no token character.
    if (colon == std::string_view::npos || !isToken(field.substr(0, colon))) return std::nullopt;
    const std::string_view value = field.substr(colon + 1);
    if (!std::all_of(value.begin(), value.end(), isValueCharacter)) return std::nullopt;
    if (asciiLower(field.substr(0, colon)) == "host") {
      ++hosts;
      host = trimmed(value);
    }
  }
  // Two Host lines are refused even when they agree.
  if (hosts > 1) return std::nullopt;
  std::optional<std::string> target;
  // The target of CONNECT is an authority, not a path or URL, so it has a check of its own.
  if (isConnect(line->method)) {
    target = RequestTarget::authority(line->target, true);
  } else {
    target = RequestTarget::normalize(line->target);
    // Only the Host line names the server of a target in origin form.
    if (target && target->starts_with('/') &&
        (hosts != 1 || !RequestTarget::authority(host, false)))
      return std::nullopt;
  }
  if (!target) return std::nullopt;
  // Only the target is replaced; the method keeps its case, and everything from the first line end
  // on is copied byte for byte.
  return std::string(line->method) + ' ' + *target + ' ' + std::string(line->version) +
         std::string(head.substr(lineEnd));
}

}  // namespace RequestHead
