/*
 * Opens connections along the route that the upstream settings choose, and offers waits and reads
 * on them. The public connects settle a route first; connectRouted then goes straight to the
 * target through connectTo or runs the SOCKS exchange, which itself starts with connectTo. The
 * waits hold the descriptor through an InUse and watch the shutdown signal beside it where they
 * may last. readLine peeks before it consumes, so an unfinished line stays in the kernel's buffer
 * for the next call.
 */
#include "MIQSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "FrameworkLog.h"
#include "ListenerShutdown.h"
#include "MIQRecord.h"
#include "SocketError.h"
#include "Socks4Request.h"

namespace {

using Clock = std::chrono::steady_clock;

// A SOCKS server has this long to send its whole reply.
constexpr int kSocksReplySeconds = 60;
// readLine never peeks further than this.
constexpr unsigned kLinePeekLimit = 10000;

// Restarts a poll that a signal interrupted with only the time that is left. Rounding up keeps a
// rest of 0.4 ms from becoming a zero time-out before the deadline; the clamp to 0 matters because
// poll takes a negative time-out as endless.
int pollRetrying(pollfd* fds, nfds_t count, int seconds) {
  auto deadline = Clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    int rc = poll(fds, count, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (rc >= 0 || errno != EINTR) return rc;
  }
}

}  // namespace

MIQSocket::MIQSocket() : Inet_stream_socket(0) {}

MIQSocket::MIQSocket(int fd) : Inet_stream_socket(0, fd) {}

MIQSocket::~MIQSocket() = default;

// A name that does not resolve is no failure yet: the route is decided with that knowledge, and an
// upstream proxy is still contacted. UNRESOLVED comes back only for the direct and SOCKS ways,
// which need the target's address.
int MIQSocket::connect(const char* host, unsigned short port, PEERCONNECT_TYPE& how,
                       CONNECTPROTOCOL protocol) {
  Sockaddr_in target;
  bool resolved = false;
  try {
    target.address(host);
    resolved = true;
  } catch (...) {
  }
  target.port(port);
  MIQIPInformation::Route route;
  if (socketsInfo) route = socketsInfo->decide(host, port, protocol, resolved, target);
  how = route.how;
  if (route.how == MIQIPInformation::CONNECT_PROXY) return connectTo(route.via);
  if (!resolved) return UNRESOLVED;
  return connectRouted(route, target);
}

int MIQSocket::connect(Sockaddr_in& to, PEERCONNECT_TYPE& how) {
  MIQIPInformation::Route route;
  if (socketsInfo && socketsInfo->socksServer(route.via)) {
    route.how = MIQIPInformation::CONNECT_SOCKS;
  }
  how = route.how;
  return connectRouted(route, to);
}

// CONNECT_DIRECT skips the settings altogether. For other values the settings decide again, and
// the way they choose is not reported.
int MIQSocket::connect(PEERCONNECT_TYPE how, Sockaddr_in& to) {
  if (how == MIQIPInformation::CONNECT_DIRECT) return connectTo(to);
  PEERCONNECT_TYPE used;
  return connect(to, used);
}

int MIQSocket::connectRouted(const MIQIPInformation::Route& route, Sockaddr_in& to) {
  if (route.how == MIQIPInformation::CONNECT_SOCKS) return connectThroughSocks(route.via, to);
  return connectTo(to);
}

// The connects of this class end here, so TCP_NODELAY is set on the connection to a proxy or SOCKS
// server too.
int MIQSocket::connectTo(const Sockaddr_in& to) {
  int rc = Socket::connect(to);
  if (rc == 0) setNoDelay();
  return rc;
}

// SOCKS_REFUSED also stands for a server that cannot be reached and for a request sent only in
// part; SOCKS_NO_REPLY covers a request of which nothing was sent.
int MIQSocket::connectThroughSocks(const Sockaddr_in& server, const Sockaddr_in& target) {
  int result = SOCKS_REFUSED;
  if (connectTo(server) == 0) {
    Socks4Request request(target);
    size_t sent = writeAll(request.bytes(), request.size());
    if (sent == request.size()) {
      result = readSocksReply();
    } else if (sent == 0) {
      result = SOCKS_NO_REPLY;
    }
  }
  if (result != CONNECTED) close();
  return result;
}

int MIQSocket::readSocksReply() {
  unsigned char reply[Socks4Request::kReplySize];
  size_t got = 0;
  // One deadline covers the whole reply, so a server that sends a byte now and then cannot stretch
  // the wait.
  auto deadline = Clock::now() + std::chrono::seconds(kSocksReplySeconds);
  while (got < sizeof reply) {
    auto left = std::chrono::ceil<std::chrono::seconds>(deadline - Clock::now()).count();
    if (left <= 0 || dataAvailable(static_cast<int>(left)) != 1) return SOCKS_NO_REPLY;
    // Asks only for the missing bytes: after 3 of 8 it reads at most 5, so data from the target
    // behind the reply stays unread for the caller.
    int rc = read(reply + got, static_cast<unsigned>(sizeof reply - got));
    if (rc < 0) return SOCKS_REFUSED;
    if (rc == 0) return SOCKS_NO_REPLY;
    got += static_cast<size_t>(rc);
  }
  return Socks4Request::granted(reply) ? CONNECTED : SOCKS_REFUSED;
}

int MIQSocket::dataAvailable(int seconds) {
  int rc;
  // poll ignores an entry whose descriptor is -1; the real one is filled in once the socket is
  // held.
  pollfd fds[2] = {{-1, POLLIN, 0}, {ListenerShutdown::descriptor(), POLLIN, 0}};
  try {
    InUse use(*this, "dataAvailable");
    fds[0].fd = use.fd();
    rc = pollRetrying(fds, 2, std::max(seconds, 0));
  } catch (const SocketError&) {
    return 0;
  }
  if (rc == 0) {
    TraceWhenWanted(MIQRecord::TYPE_GENERAL, 0, "MIQSocket::dataAvailable() Select timeout");
    return WAIT_TIMEOUT;
  }
  // The shutdown signal outranks waiting data. A hang-up or error on the connection still counts
  // as 1, and the read that follows reports it.
  if (rc < 0 || fds[1].revents != 0 || (fds[0].revents & POLLNVAL)) return 0;
  return 1;
}

int MIQSocket::hasPeerClosedSocket() {
  try {
    if (!isOpen()) return 0;
    InUse use(*this, "hasPeerClosedSocket");
    pollfd fd{use.fd(), POLLIN, 0};
    int rc = poll(&fd, 1, 0);
    if (rc <= 0) return rc == 0 ? 1 : rc;
    if (fd.revents & (POLLERR | POLLNVAL)) return -1;
    char byte;
    // The peek's own result is the answer: 0 at the end of the stream, 1 when a byte waits, -1 on
    // an error. A peer that closed behind unread data therefore still gives 1.
    return static_cast<int>(::recv(use.fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT));
  } catch (...) {
    return 0;
  }
}

void MIQSocket::client(LiteString& out) {
  if (!isOpen()) return;
  try {
    Sockaddr_in peer;
    getpeername(peer);
    in_addr address = peer.address();
    char name[INET_ADDRSTRLEN] = "localhost";
    if (address.s_addr != htonl(INADDR_LOOPBACK)) {
      inet_ntop(AF_INET, &address, name, sizeof name);
    }
    auto bytes = reinterpret_cast<const unsigned char*>(&address.s_addr);
    char text[INET_ADDRSTRLEN + 16];
    std::snprintf(text, sizeof text, "%s %02x%02x%02x%02x", name, bytes[0], bytes[1], bytes[2],
                  bytes[3]);
    out = text;
  } catch (...) {
    out = "_unknown 00000000";
  }
}

// With size 4 and "GET\r\n" waiting, the peek takes 5 bytes, the scan stops at 3, and 5 is
// returned with buf holding "GET". With "ABCDE" no end lies within the 4 bytes of room, so "ABCD"
// is returned as 4 and the E stays queued.
int MIQSocket::readLine(char* buf, unsigned size) {
  unsigned wanted = std::min(size, kLinePeekLimit);
  ssize_t peeked;
  bool peerDone = false;
  {
    InUse use(*this, "readLine");
    // One byte beyond the line's room shows whether a CR at its end is followed by a LF.
    do {
      peeked = ::recv(use.fd(), buf, wanted + 1, MSG_PEEK);
    } while (peeked < 0 && errno == EINTR);
    if (peeked > 0 && buf[peeked - 1] == '\r') {
      // A CR as the last byte so far: the byte after it decides, unless no more will come.
      pollfd fd{use.fd(), POLLRDHUP, 0};
      peerDone = poll(&fd, 1, 0) == 1 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR));
    }
  }
  if (peeked <= 0) return static_cast<int>(peeked);
  auto count = static_cast<unsigned>(peeked);
  unsigned room = std::min(count, wanted);
  unsigned end = 0;
  while (end < room && buf[end] != '\r' && buf[end] != '\n') ++end;
  unsigned consumed;
  if (end < room) {
    if (buf[end] == '\r' && end + 1 == count && !peerDone) return NO_LINE_YET;
    consumed = end + ((buf[end] == '\r' && end + 1 < count && buf[end + 1] == '\n') ? 2 : 1);
  } else if (count >= wanted) {
    consumed = end = wanted;
  } else {
    return NO_LINE_YET;
  }
  // Reads the peeked bytes again, this time removing them from the socket. The NUL must wait until
  // afterwards, as these reads write over the same part of buf.
  for (unsigned done = 0; done < consumed;) {
    int rc = read(buf + done, consumed - done);
    if (rc <= 0) return rc;
    done += static_cast<unsigned>(rc);
  }
  buf[end] = '\0';
  return static_cast<int>(consumed);
}

void MIQSocket::setNoDelay() {
  try {
    InUse use(*this, "setNoDelay");
    int on = 1;
    setsockopt(use.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  } catch (const SocketError&) {
    // Closed meanwhile: nothing to tune.
  }
}

void MIQSocket::shutdownConnection() {
  try {
    InUse use(*this, "shutdown");
    ::shutdown(use.fd(), SHUT_RDWR);
  } catch (const SocketError&) {
    // Closed already: the connection has ended.
  }
}
