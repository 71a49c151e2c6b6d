/*
 * Fixes the address family of the base class's socket work to AF_INET and adds connecting by host
 * name through Sockaddr_in. Both accept overloads meet in acceptOne, which wraps the accepted
 * descriptor in a new object.
 */
#include "Inet_stream_socket.h"

#include <new>

Inet_stream_socket::Inet_stream_socket(int protocol) : Stream_socket(AF_INET, protocol) {}

Inet_stream_socket::Inet_stream_socket(int protocol, int fd)
    : Stream_socket(AF_INET, protocol, fd) {}

Inet_stream_socket::Inet_stream_socket(const Sockaddr_in& to, int protocol)
    : Stream_socket(to, AF_INET, protocol) {}

Inet_stream_socket::Inet_stream_socket(const char* host, int port, int protocol)
    : Stream_socket(AF_INET, protocol) {
  connectOrRaise(Sockaddr_in(host, static_cast<unsigned short>(port)));
}

Inet_stream_socket::~Inet_stream_socket() = default;

Inet_stream_socket* Inet_stream_socket::acceptOne(Sockaddr* peer) {
  int fd = acceptDescriptor(peer);
  // With the nothrow form a failed allocation gives null instead of an exception, so control still
  // reaches closeUnless with the descriptor.
  auto* socket = new (std::nothrow) Inet_stream_socket(protocol_, fd);
  closeUnless(socket, fd);
  return socket;
}

Inet_stream_socket* Inet_stream_socket::accept() {
  return acceptOne(nullptr);
}

Inet_stream_socket* Inet_stream_socket::accept(Sockaddr& peer) {
  return acceptOne(&peer);
}

int Inet_stream_socket::connect(const char* host, unsigned short port) {
  return connect(Sockaddr_in(host, port));
}
