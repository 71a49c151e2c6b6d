// The "." and ".." segments of a URL's path, resolved as RFC 3986 (5.2.4) resolves them: a
// ".." removes the segment before it and never climbs above the root.
#pragma once

#include <string>
#include <string_view>

namespace webfilter {

std::string RemoveDotSegments(std::string_view path);

}  // namespace webfilter
