#include "RequestPath.h"

#include <vector>

#include "DotSegments.h"
#include "PercentDecode.h"

namespace webfilter {

namespace {

bool isUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

char upperHex(char c) {
  return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDotSegment(std::string_view segment) {
  return segment == "." || segment == "..";
}

std::optional<std::string> decodeUnreserved(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    if (path.size() - i < 3) return std::nullopt;
    const int high = HexDigitValue(path[i + 1]);
    const int low = HexDigitValue(path[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char decoded = static_cast<char>(high << 4 | low);
    if (isUnreserved(decoded)) {
      out += decoded;
    } else {
      out += {'%', upperHex(path[i + 1]), upperHex(path[i + 2])};
    }
    i += 2;
  }
  return out;
}

std::string mergeSlashes(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  }
  return out;
}

// The segments after the leading '/': "/" has one, empty.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  for (size_t start = 1;;) {
    const size_t slash = path.find('/', start);
    out.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) return out;
    start = slash + 1;
  }
}

// Whether the text holds a backslash, raw or escaped.
bool holdsBackslash(std::string_view text) {
  return text.find('\\') != std::string_view::npos || text.find("%5C") != std::string_view::npos;
}

// The segment cut at each escaped slash, which some servers read as a separator. Escapes are in
// upper case here.
std::vector<std::string_view> pieces(std::string_view segment) {
  std::vector<std::string_view> out;
  for (size_t at = segment.find("%2F"); at != std::string_view::npos; at = segment.find("%2F")) {
    out.push_back(segment.substr(0, at));
    segment.remove_prefix(at + 3);
  }
  out.push_back(segment);
  return out;
}

// Whether some reading takes the segment for a dot segment, or splits it around an empty one.
bool hidesSpecialSegment(std::string_view segment) {
  const std::vector<std::string_view> parts = pieces(segment);
  for (std::string_view piece : parts) {
    if (isDotSegment(piece.substr(0, piece.find(';')))) return true;
    if (piece.empty() && parts.size() > 1) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> NormalizeRequestPath(std::string_view path) {
  if (!path.starts_with('/')) return std::nullopt;
  const std::optional<std::string> decoded = decodeUnreserved(path);
  if (!decoded || holdsBackslash(*decoded)) return std::nullopt;
  // After an empty segment, or one that some server splits, a ".." climbs to another
  // directory for each reading.
  bool splitBefore = false;
  for (std::string_view segment : segments(*decoded)) {
    if (splitBefore && isDotSegment(segment)) return std::nullopt;
    if (segment.empty() || pieces(segment).size() > 1) splitBefore = true;
  }
  std::string normalized = RemoveDotSegments(mergeSlashes(*decoded));
  for (std::string_view segment : segments(normalized)) {
    if (hidesSpecialSegment(segment)) return std::nullopt;
  }
  // The site database ends the path at its first ';', where others go on to the next segment.
  const size_t semicolon = normalized.find(';');
  if (semicolon != std::string::npos && (normalized.find('/', semicolon) != std::string::npos ||
                                         normalized.find("%2F", semicolon) != std::string::npos))
    return std::nullopt;
  return normalized;
}

}  // namespace webfilter
