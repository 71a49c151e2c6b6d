// A plain client of a server on the loopback, for tests: raw bytes out, everything back, each
// wait bounded in time.
#pragma once

#include <string>

namespace LoopbackClient {

// A connection to the port; -1 on failure.
int connect(unsigned short port);
// Reads until the peer closes or 30 seconds pass; `reset` (when given) tells whether the
// connection ended with a reset rather than a clean close.
std::string readToEnd(int fd, bool* reset = nullptr);
// Sends the text on a new connection and returns everything that comes back until the peer
// closes it (or 30 seconds pass).
std::string exchange(unsigned short port, const std::string& text, bool* reset = nullptr);

}  // namespace LoopbackClient
