// RequestHead: the engine's one reading of a browser's request head. Whatever the engine and its
// plug-ins learn of a request comes from the head in the form made here, so that no two of them
// read the same bytes differently; a head that does not fit is refused before any plug-in sees
// it.
//
// The head is read strictly (RFC 9112): every line ends with CR LF; the request line is a method
// token, one blank, the target, one blank and "HTTP/1." with a digit; a header line is a name
// token, ':' and a value of visible characters, blanks and tabs (no folded lines). A CONNECT
// target is a host and a port (RequestTarget::authority); any other target is in origin or
// absolute form (RequestTarget::normalize). A head with more than one Host line, or in origin
// form without one valid Host line, is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RequestHead {

struct Line {
  std::string_view method;
  std::string_view target;
  std::string_view version;
};

// The request line (without its line end) split into its three words; nothing when it is not
// one.
std::optional<Line> parseLine(std::string_view line);

// Whether the method names a tunnel; methods are compared ignoring case, as everywhere in the
// engine.
bool isConnect(std::string_view method);

// The head, from its request line to the empty line that ends it, with the target in its one
// form; the header lines stay as they came. Nothing when the head is refused.
std::optional<std::string> normalize(std::string_view head);

}  // namespace RequestHead
