// Socks4Request: the 18-byte SOCKS 4 CONNECT request for an IPv4 target (version 4, command 1,
// port and address in network order, user id "anonymous" and its NUL), and the test of the
// server's 8-byte reply.
#pragma once

#include <cstddef>

#include "Sockaddr_in.h"

class Socks4Request {
 public:
  static constexpr size_t kReplySize = 8;

  explicit Socks4Request(const Sockaddr_in& target);

  const unsigned char* bytes() const { return bytes_; }
  size_t size() const { return sizeof bytes_; }
  // Result code 90: request granted.
  static bool granted(const unsigned char* reply) { return reply[1] == 90; }

 private:
  unsigned char bytes_[18];
};
