/*
 * Adds connecting, accepting and a stream to Socket. Both accept() forms go through acceptOne(),
 * where acceptDescriptor() gets the raw descriptor and a new Stream_socket then takes it over;
 * until that moment no object owns it, so failure paths close it by hand.
 */
#include "Stream_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "Sockaddr.h"
#include "SocketError.h"

Stream_socket::Stream_socket() = default;

Stream_socket::Stream_socket(int domain, int protocol) : Socket(domain, SOCK_STREAM, protocol) {}

Stream_socket::Stream_socket(int domain, int protocol, int fd)
    : Socket(domain, SOCK_STREAM, protocol, fd) {}

Stream_socket::Stream_socket(const Sockaddr& to, int domain, int protocol)
    : Socket(domain, SOCK_STREAM, protocol) {
  // If this raises, the finished Socket base is destroyed, which closes the descriptor just
  // opened.
  connectOrRaise(to);
}

Stream_socket::~Stream_socket() = default;

void Stream_socket::connectOrRaise(const Sockaddr& to) {
  if (connect(to) < 0) SocketError::throwSocketCallError(this, "connect", SOCKET_LOCATION);
}

int Stream_socket::acceptDescriptor(Sockaddr* peer) {
  InUse use(*this, "accept");
  // With no peer both lengths stay 0, so the length check below cannot fire.
  socklen_t given = peer ? static_cast<int>(*peer) : 0;
  socklen_t length = given;
  sockaddr* address = peer ? static_cast<sockaddr*>(*peer) : nullptr;
  int fd;
  do {
    // accept4() may overwrite the length, so each retry starts again from the full size.
    length = given;
    fd = ::accept4(use.fd(), address, peer ? &length : nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    keepError();
    SocketError::throwSocketCallError(this, "accept", SOCKET_LOCATION);
  }
  if (length > given) {
    ::close(fd);
    SocketError::throwSocketError(
        this, "Length returned by accept() is greater than length of given Sockaddr",
        SOCKET_LOCATION);
  }
  return fd;
}

void Stream_socket::closeUnless(const Socket* made, int fd) {
  // A null pointer means the allocation failed and nothing else will close the descriptor.
  if (!made) ::close(fd);
}

Stream_socket* Stream_socket::acceptOne(Sockaddr* peer) {
  int fd = acceptDescriptor(peer);
  auto* socket = new (std::nothrow) Stream_socket(domain_, protocol_, fd);
  closeUnless(socket, fd);
  return socket;
}

Stream_socket* Stream_socket::accept() {
  return acceptOne(nullptr);
}

Stream_socket* Stream_socket::accept(Sockaddr& peer) {
  return acceptOne(&peer);
}

void Stream_socket::getpeername(Sockaddr& address) {
  queryAddress(::getpeername, "getpeername", address);
}
