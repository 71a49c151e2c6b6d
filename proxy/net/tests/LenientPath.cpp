/*
 * Decodes the whole path before splitting it, so an escaped '/', '.' or ';' acts just like a plain
 * one.
 */
#include "LenientPath.h"

#include <vector>

#include "PercentDecode.h"

std::string LenientPath(std::string_view path) {
  std::string decoded;
  for (size_t i = 0; i < path.size(); ++i) {
    // -1 marks a missing or invalid digit; such a '%' is kept as it stands. Decoding happens once:
    // "%252e" becomes "%2e", not ".".
    const int high = i + 2 < path.size() ? webfilter::HexDigitValue(path[i + 1]) : -1;
    const int low = i + 2 < path.size() ? webfilter::HexDigitValue(path[i + 2]) : -1;
    if (path[i] == '%' && high >= 0 && low >= 0) {
      decoded += static_cast<char>(high << 4 | low);
      i += 2;
    } else {
      decoded += path[i] == '\\' ? '/' : path[i];
    }
  }
  // Views into `decoded`, which must not change from here on.
  std::vector<std::string_view> segments;
  bool directory = true;
  const std::string_view text = decoded;
  for (size_t start = 0, slash = 0; slash != std::string_view::npos; start = slash + 1) {
    slash = text.find('/', start);
    std::string_view segment = text.substr(start, slash - start);
    segment = segment.substr(0, segment.find(';'));
    // Keeps the answer for the last segment only: "/a/b/.." gives "/a/", while "/a;v=1/../c" gives
    // "/c".
    directory = segment.empty() || segment == "." || segment == "..";
    if (segment == "..") {
      // A ".." above the root is dropped.
      if (!segments.empty()) segments.pop_back();
    } else if (!directory) {
      segments.push_back(segment);
    }
  }
  std::string out;
  for (std::string_view segment : segments) out.append("/").append(segment);
  if (directory || out.empty()) out += "/";
  return out;
}
