// A request path as the most lenient origin reads it: every escape decoded (nginx), '\' taken
// for '/' (Windows servers), each segment's ';' parameters cut (Java servers), empty and "."
// segments dropped and ".." resolved. Tests judge with it what a page's path really reaches.
#pragma once

#include <string>
#include <string_view>

// "/" and the segments joined by '/', ending in '/' when the path names a directory. The query
// is not part of `path`.
std::string LenientPath(std::string_view path);
