// The path of a request in the one form that the proxy decides on and sends on.
//
// Servers read a path in more ways than RFC 3986 does: nginx decodes "%2F" and merges runs of
// '/' before it resolves "." and "..", Windows servers take '\' and "%5C" for '/', Java servers
// cut ";" parameters off each segment, and the site database decodes every escape and ends the
// path at its first ';'. A path is sent on only in a form that all of these read as the same
// directory; any other is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace webfilter {

// `path` (from its leading '/', without the query) in that form: escapes of unreserved
// characters decoded, the other escapes written with upper-case digits, runs of '/' made one,
// and dot segments removed (RFC 3986, 5.2.4). An escaped slash ("%2F") is never taken for a
// separator, so it stays as it is. Nothing, and the request is refused, for a path that does
// not start with '/' or has a '%' without two hexadecimal digits after it; for one that holds
// a backslash, raw or escaped, which Windows servers take for '/' and the site database does
// not; for a "." or ".." segment after an empty segment or after one that holds "%2F"; and for
// a path that, once normalised, still has a segment that another reading takes for a dot
// segment or splits around an empty one (a piece between escaped slashes that is empty, "."
// or "..", also once cut before ';'), or a ';' before a slash, raw or escaped.
std::optional<std::string> NormalizeRequestPath(std::string_view path);

}  // namespace webfilter
