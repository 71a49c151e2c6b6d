/*
 * Lays out the request byte by byte, so port 8080 (0x1F90) goes out as 1F 90 whatever the host's
 * byte order.
 */
#include "Socks4Request.h"

#include <cstring>

Socks4Request::Socks4Request(const Sockaddr_in& target) {
  unsigned short port = target.port();
  in_addr address = target.address();
  bytes_[0] = 4;
  bytes_[1] = 1;
  bytes_[2] = static_cast<unsigned char>(port >> 8);
  bytes_[3] = static_cast<unsigned char>(port & 0xFF);
  // s_addr is in network order already.
  std::memcpy(bytes_ + 4, &address.s_addr, 4);
  std::memcpy(bytes_ + 8, "anonymous", 10);
}
