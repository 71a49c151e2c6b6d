// HTTPSTunnel: the blind tunnel of one CONNECT request. It connects to the target (directly,
// through SOCKS or through the upstream proxy), answers the browser and copies bytes both ways,
// one direction on a thread of its own, until either side ends or the tunnel has been idle for
// its limit. When one direction ends it shuts both connections down, which ends the other.
#pragma once

#include <atomic>
#include <chrono>

#include "MIQSocket.h"
#include "UpqprtclExport.h"

class UPQPRTCL_EXPORT HTTPSTunnel {
 public:
  // Idle tunnels end after this many seconds without a byte in either direction.
  static constexpr int kIdleSeconds = 300;

  // The browser's connection stays the caller's; the tunnel only shuts it down at its end.
  HTTPSTunnel(MIQSocket& client, int idleSeconds);

  // Runs the tunnel to target ("host", "host:port" or "[IPv6 address]:port", port 443 by
  // default) and returns 0 once both directions have ended. A port outside 1-65535 gets
  // "HTTP/1.0 400 Bad Request" and no connection. When the target cannot be reached the
  // browser gets "HTTP/1.0 502 Bad Gateway" and ProtocolException is raised.
  int run(const char* requestHead, const char* target);

 private:
  struct Direction {
    HTTPSTunnel* tunnel;
    MIQSocket* from;
    MIQSocket* to;
  };
  static long relayEntry(void* direction);
  // Copies from one connection to the other until it ends, then shuts both down.
  void relay(MIQSocket& from, MIQSocket& to);
  // Seconds left before the tunnel counts as idle; 0 or less once it does.
  long idleSecondsLeft() const;
  void touch();

  MIQSocket& client_;
  MIQSocket server_;
  int idleSeconds_;
  std::atomic<std::chrono::steady_clock::rep> lastActivity_{0};
};

extern "C" {
// The engine's handler of CONNECT requests: client is the browser's connection, requestHead
// the request head as read, target the request line's second word. 0 once the tunnel has
// ended; ProtocolException when the target cannot be reached.
UPQPRTCL_EXPORT int DefaultHTTPSProtocolHandler(MIQSocket* client, const char* requestHead,
                                                const char* target);
}
