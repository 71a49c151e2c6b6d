/*
 * Counts the system calls in progress on a descriptor, so that close() can wake them at once while
 * the number is given back only after the last has returned. Methods that need the descriptor take
 * an InUse, which raises users_ and reads closing_; leave() lowers the count and closes the
 * descriptor at 0 once closing has begun. On a failed system call the methods keep errno in error_
 * first, then return the result or raise through SocketError.
 */
#include "Socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <string>

#include "Sockaddr.h"
#include "SocketError.h"

namespace {

// Waits for a connect that a signal interrupted: the system goes on with it in the background.
int finishConnect(int fd) {
  pollfd request{fd, POLLOUT, 0};
  int rc;
  do {
    rc = poll(&request, 1, -1);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return -1;
  // poll() only tells that the connect has ended; SO_ERROR holds its outcome, which goes into
  // errno below so that connect() can keep it like a direct failure.
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0) return -1;
  if (error == 0) return 0;
  errno = error;
  return -1;
}

}  // namespace

Socket::Socket() = default;

Socket::Socket(int domain, int type, int protocol) {
  open(domain, type, protocol);
}

Socket::Socket(int domain, int type, int protocol, int fd)
    : Filedescr(fd), domain_(domain), type_(type), protocol_(protocol) {}

Socket::~Socket() {
  int fd = release();
  if (fd < 0) return;
  // Once close() has begun, the shutdown is its work and only the descriptor is left to close.
  if (!closing_) ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

void Socket::open(int domain, int type, int protocol) {
  // A descriptor still held by a call that has not returned counts as open.
  if (descriptor() >= 0) {
    SocketError::throwSocketError(this, "Call to open() when socket already open.",
                                  SOCKET_LOCATION);
  }
  domain_ = domain;
  type_ = type;
  protocol_ = protocol;
  int fd = ::socket(domain, type | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    keepError();
    SocketError::throwSocketError(
        nullptr, SocketError::callErrorText("socket", errno_code()).c_str(), SOCKET_LOCATION);
  }
  // Cleared before the descriptor is adopted: with closing_ still set, a use ending now would
  // close the new descriptor in leave().
  closing_ = false;
  adopt(fd);
}

int Socket::isOpen() const {
  return !closing_ && Filedescr::isOpen();
}

Socket::InUse::InUse(Socket& socket, const char* call) : socket_(socket) {
  // Counted before closing_ is read. In the other order, close() could finish in between and the
  // number be reused before the system call.
  ++socket_.users_;
  fd_ = socket_.closing_ ? -1 : socket_.descriptor();
  if (fd_ < 0) {
    // A constructor that throws gets no destructor call, so the count is undone by hand.
    socket_.leave();
    raiseNotOpen(call);
  }
}

Socket::InUse::~InUse() {
  socket_.leave();
}

void Socket::leave() {
  if (--users_ == 0 && closing_) Filedescr::close();
}

void Socket::close() {
  InUse use(*this, "close");
  // exchange() lets one caller through; a second close() raises. With a reader blocked in recv(),
  // users_ is 2 here; shutdown() wakes the reader, and whichever use ends last brings the count to
  // 0 and closes the descriptor.
  if (closing_.exchange(true)) raiseNotOpen("close");
  ::shutdown(use.fd(), SHUT_RDWR);
}

void Socket::raiseNotOpen(const char* call) {
  std::string text = std::string("Call to ") + call + "() when socket not yet open.";
  SocketError::throwSocketError(nullptr, text.c_str(), SOCKET_LOCATION);
}

void Socket::keepError() {
  error_.store(errno);
}

void Socket::bind(const Sockaddr& address) {
  InUse use(*this, "bind");
  if (::bind(use.fd(), address, static_cast<int>(address)) < 0) {
    keepError();
    SocketError::throwSocketCallError(this, "bind", SOCKET_LOCATION);
  }
}

void Socket::listen(int backlog) {
  InUse use(*this, "listen");
  if (::listen(use.fd(), backlog) < 0) {
    keepError();
    SocketError::throwSocketCallError(this, "listen", SOCKET_LOCATION);
  }
}

int Socket::connect(const Sockaddr& to) {
  InUse use(*this, "connect");
  int rc = ::connect(use.fd(), to, static_cast<int>(to));
  // A repeated connect() would report the attempt as already under way, not its result.
  if (rc < 0 && errno == EINTR) rc = finishConnect(use.fd());
  if (rc < 0) keepError();
  return rc < 0 ? -1 : 0;
}

void Socket::getsockname(Sockaddr& address) {
  queryAddress(::getsockname, "getsockname", address);
}

void Socket::queryAddress(AddressCall call, const char* name, Sockaddr& address) {
  InUse use(*this, name);
  socklen_t given = static_cast<int>(address);
  socklen_t length = given;
  if (call(use.fd(), address, &length) < 0) {
    keepError();
    SocketError::throwSocketCallError(this, name, SOCKET_LOCATION);
  }
  // The system cuts an address that does not fit but reports its full length: a 28-byte IPv6
  // address read into a 16-byte Sockaddr_in raises here.
  if (length > given) {
    std::string text =
        std::string("Length returned by ") + name + "() is greater than length of given Sockaddr";
    SocketError::throwSocketError(this, text.c_str(), SOCKET_LOCATION);
  }
}

int Socket::read(void* buf, unsigned n) {
  InUse use(*this, "read");
  ssize_t rc;
  do {
    rc = ::recv(use.fd(), buf, n, 0);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) keepError();
  return static_cast<int>(rc);
}

int Socket::write(const void* buf, unsigned n) {
  InUse use(*this, "write");
  ssize_t rc;
  do {
    rc = ::send(use.fd(), buf, n, MSG_NOSIGNAL);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) keepError();
  return static_cast<int>(rc);
}

// Each piece goes through write() with its own InUse, so a close() between two pieces raises
// SocketError instead of giving a short count.
size_t Socket::writeAll(const void* buf, size_t n) {
  auto bytes = static_cast<const char*>(buf);
  size_t sent = 0;
  while (sent < n) {
    // One send takes at most what an unsigned count can say.
    size_t piece = std::min<size_t>(n - sent, 1u << 30);
    int rc = write(bytes + sent, static_cast<unsigned>(piece));
    if (rc <= 0) break;
    sent += static_cast<size_t>(rc);
  }
  return sent;
}

const char* Socket::strerror() const {
  return strerror(errno_code());
}

const char* Socket::strerror(int code) {
  thread_local std::string text;
  text = "Encountered failure described by errno=" + std::to_string(code);
  return text.c_str();
}

void Socket::perror(const char*) const {
  std::cerr << "Sorry, Windows doesn't support perror for TCP/IP errors" << std::endl;
}
