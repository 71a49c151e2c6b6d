#include "LenientPath.h"

#include <vector>

#include "PercentDecode.h"

std::string LenientPath(std::string_view path) {
  std::string decoded;
  for (size_t i = 0; i < path.size(); ++i) {
    const int high = i + 2 < path.size() ? webfilter::HexDigitValue(path[i + 1]) : -1;
    const int low = i + 2 < path.size() ? webfilter::HexDigitValue(path[i + 2]) : -1;
    if (path[i] == '%' && high >= 0 && low >= 0) {
      decoded += static_cast<char>(high << 4 | low);
      i += 2;
    } else {
      decoded += path[i] == '\\' ? '/' : path[i];
    }
  }
  std::vector<std::string_view> segments;
  bool directory = true;
  for (std::string_view rest = decoded; !rest.empty();) {
    const size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    segment = segment.substr(0, segment.find(';'));
    directory = segment.empty() || segment == "." || segment == "..";
    if (segment == "..") {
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
