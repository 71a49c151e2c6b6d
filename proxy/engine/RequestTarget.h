// The target of a request line and the host of a Host header, in the one form that the engine,
// its plug-ins and the origin all read alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RequestTarget {

// A host with an optional port, as a URL's authority, a Host header or a CONNECT target gives
// it: a name of ASCII letters, digits, '.', '-' and '_', or an IPv6 address in brackets, then
// ':' and a port of 1 to 65535. Lower-cased, the port without leading zeros and an empty one
// dropped. Nothing for any other text, and for one without a port when `portRequired`.
std::optional<std::string> authority(std::string_view text, bool portRequired);

// An origin-form ("/path?query") or absolute-form ("scheme://authority/path?query") target with
// the scheme lower-cased, the authority as above (so a user part is refused), an empty path
// made "/" and the path normalised by NormalizeRequestPath; the query as sent. Nothing for any
// other target and for one with a fragment.
std::optional<std::string> normalize(std::string_view target);

}  // namespace RequestTarget
