/*
 * Moves a path to the output segment by segment, each with any '/' before it, and takes the last
 * one off again for a "..".
 */
#include "DotSegments.h"

#include <algorithm>

namespace webfilter {

namespace {

// Drops the output's last segment with the '/' before it.
void dropLastSegment(std::string& output) {
  const size_t slash = output.rfind('/');
  output.erase(slash == std::string::npos ? 0 : slash);
}

}  // namespace

std::string RemoveDotSegments(std::string_view path) {
  std::string output;
  while (!path.empty()) {
    if (path.starts_with("../")) {
      path.remove_prefix(3);
    } else if (path.starts_with("./") || path.starts_with("/./")) {
      // The second '/' stays to begin the next segment: "/./b" becomes "/b".
      path.remove_prefix(2);
    } else if (path == "/.") {
      path = "/";
    } else if (path.starts_with("/../")) {
      path.remove_prefix(3);
      dropLastSegment(output);
    } else if (path == "/..") {
      path = "/";
      dropLastSegment(output);
    } else if (path == "." || path == "..") {
      path = {};
    } else {
      // Searching from 1 skips the segment's own '/'; from 0 nothing would be consumed and the
      // loop would not end.
      const size_t next = std::min(path.find('/', 1), path.size());
      output.append(path.substr(0, next));
      path.remove_prefix(next);
    }
  }
  return output;
}

}  // namespace webfilter
