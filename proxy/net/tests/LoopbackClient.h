// A plain client of a server on a loopback port, for tests that look at exactly what comes
// back: the bytes, and whether the connection ended cleanly or with a reset.
#pragma once

#include <string>

struct Received {
  std::string bytes;
  bool reset = false;  // the connection ended with a reset, not a clean close
};

// A connection to the loopback port; -1 when it is refused.
int ConnectLoopback(unsigned short port);
// Reads until the peer closes, resets or stays silent for `silentMilliseconds`.
Received ReadToEnd(int fd, int silentMilliseconds = 30000);
// Sends the text on a new connection and reads the answer to its end.
Received Exchange(unsigned short port, const std::string& text);
