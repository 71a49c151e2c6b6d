// Heads as the proxy passes them on: upstream requests are HTTP/1.0 with identity encoding,
// and neither side's connection-level headers travel on. Connection, the headers it names,
// Proxy-Connection, Keep-Alive, TE, Trailer and Upgrade are removed and "Connection: close"
// is set, so no peer waits for a keep-alive time-out.
#pragma once

#include <string>

#include "UpqprtclExport.h"

class _DocumentInfo;
class _ParseMime;

namespace Http10Head {
// The head that goes to the server for the request of these facts. Its request line is
// HTTP/1.0 with the upper-cased method and the path with its query, or through an upstream
// proxy (throughProxy) the method and URL as the request line has them. Its Host is made from
// the URL's host and port whatever the browser sent (RFC 9112, 3.2.2), so that the server that
// answers is the one the request was decided for. Then "Accept-Encoding: identity" and the
// connection headers above. ProtocolException "Invalid URL format" when the request line has
// fewer than three words.
UPQPRTCL_EXPORT std::string request(_DocumentInfo& facts, bool throughProxy);
// Replaces the connection headers of a head (the response's, in the generators).
UPQPRTCL_EXPORT void closeConnection(_ParseMime& head);
}  // namespace Http10Head
