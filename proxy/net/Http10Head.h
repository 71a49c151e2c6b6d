// Heads as the proxy passes them on: upstream requests are HTTP/1.0 with identity encoding,
// and neither side's connection-level headers travel on. Connection, the headers it names,
// Proxy-Connection, Keep-Alive, TE, Trailer and Upgrade are removed and "Connection: close"
// is set, so no peer waits for a keep-alive time-out.
#pragma once

#include <string>

#include "UpqprtclExport.h"

class _ParseMime;

namespace Http10Head {
// The request head with requestLine (without its line end) in place of its first line,
// "Accept-Encoding: identity" and the connection headers above.
UPQPRTCL_EXPORT std::string request(const char* head, const std::string& requestLine);
// Replaces the connection headers of a head (the response's, in the generators).
UPQPRTCL_EXPORT void closeConnection(_ParseMime& head);
}  // namespace Http10Head
