// The request head that the plug-in sends on: the browser identification marked, and the
// origin asked for HTTP/1.0 without compression or a kept connection, so that the filter
// always reads a plain body that ends with the connection.
#pragma once

#include <string>

// Puts "; Joyvale 1.0" in front of the last ')' of the User-Agent value; the head as it was
// when the value has no ')' past its first character.
std::string rewriteUserAgent(const std::string& head, const std::string& userAgent);
// HTTP/1.0 in the request line, "Accept-Encoding: identity", "Connection: close", and no
// Proxy-Connection or Keep-Alive line.
std::string plainUpstreamHead(const std::string& head);
