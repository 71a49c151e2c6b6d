/*
 * Binds and listens in the constructor, arms the shared shutdown signal, and publishes the
 * descriptor in serverSocketFD last. Both accept overloads run one loop, acceptOne, which polls
 * the listening socket beside that signal and wraps the connection it takes in a MIQSocket.
 * close() fires the signal once the base class has closed the socket; the destructor takes the
 * published number back before it disarms the signal.
 */
#include "MIQServerSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "IniDatabaseFunctions.h"
#include "ListenerShutdown.h"
#include "SocketError.h"

std::atomic<int> serverSocketFD{0};

MIQServerSocket::MIQServerSocket(int port) : Inet_stream_socket(0) {
  LiteString host;
  GetValueString("TCPIP", "ListenAddress", host);
  host.trim(LiteString::TRIM_BOTH);
  Sockaddr_in address;
  if (!host.isEmpty()) address.address(host.getStr());
  address.port(static_cast<unsigned short>(port));
  {
    InUse use(*this, "setsockopt");
    int on = 1;
    // Set before bind, so that a restarted proxy can take its port again while old connections
    // still linger in TIME_WAIT.
    setsockopt(use.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Accepts wait in poll, which also watches the shutdown signal; the accept itself never
    // blocks, even when a connection went away between the two.
    fcntl(use.fd(), F_SETFL, fcntl(use.fd(), F_GETFL) | O_NONBLOCK);
  }
  bind(address);
  listen(SOMAXCONN);
  ListenerShutdown::arm();
  serverSocketFD.store(descriptor());
}

MIQServerSocket::~MIQServerSocket() {
  serverSocketFD.store(0);
  ListenerShutdown::disarm();
}

void MIQServerSocket::close() {
  Inet_stream_socket::close();
  ListenerShutdown::fire();
}

MIQSocket* MIQServerSocket::accept() {
  return acceptOne(nullptr);
}

MIQSocket* MIQServerSocket::accept(Sockaddr& peer) {
  return acceptOne(&peer);
}

MIQSocket* MIQServerSocket::acceptOne(Sockaddr* peer) {
  InUse use(*this, "accept");
  for (;;) {
    pollfd fds[2] = {{use.fd(), POLLIN, 0}, {ListenerShutdown::descriptor(), POLLIN, 0}};
    int ready = poll(fds, 2, -1);
    // Tested before the accept, so a connection that arrives together with the shutdown is not
    // taken. A poll ended by a signal passes this test and is sorted out by the accept's errno.
    if (!isOpen() || (ready > 0 && fds[1].revents != 0)) {
      SocketError::throwSocketError(nullptr, "Call to accept() when socket not yet open.",
                                    SOCKET_LOCATION);
    }
    // Without a peer both lengths stay 0 and the check below cannot trip. With one, the kernel
    // stores the address's real length, which exceeds the given one when the address was cut
    // short.
    socklen_t given = peer ? static_cast<int>(*peer) : 0;
    socklen_t length = given;
    // On Linux the new descriptor does not inherit O_NONBLOCK from the listener, so reads on the
    // connection block.
    int fd = ::accept4(use.fd(), peer ? static_cast<sockaddr*>(*peer) : nullptr,
                       peer ? &length : nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Nothing to take after all (the client went away, a signal came): wait again.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR) {
        continue;
      }
      keepError();
      SocketError::throwSocketCallError(this, "accept", SOCKET_LOCATION);
    }
    if (length > given) {
      ::close(fd);
      SocketError::throwSocketError(
          this, "Length returned by accept() is greater than length of given Sockaddr",
          SOCKET_LOCATION);
    }
    auto* socket = new (std::nothrow) MIQSocket(fd);
    closeUnless(socket, fd);
    if (socket) socket->setNoDelay();
    return socket;
  }
}

unsigned short MIQServerSocket::port() {
  Sockaddr_in bound;
  getsockname(bound);
  return bound.port();
}
