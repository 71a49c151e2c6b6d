/*
 * Blocking client calls, where Exchange() joins the other two around a single send and closes the
 * descriptor itself; callers of ConnectLoopback() must close theirs.
 */
#include "LoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

int ConnectLoopback(unsigned short port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

Received ReadToEnd(int fd, int silentMilliseconds) {
  Received received;
  char piece[4096];
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    // The wait starts anew for each piece, so it limits silence and not the total time.
    if (poll(&wait, 1, silentMilliseconds) != 1) return received;
    ssize_t got = read(fd, piece, sizeof piece);
    // Bytes that came before the reset are kept.
    if (got < 0) received.reset = errno == ECONNRESET;
    if (got <= 0) return received;
    received.bytes.append(piece, static_cast<size_t>(got));
  }
}

Received Exchange(unsigned short port, const std::string& text) {
  int fd = ConnectLoopback(port);
  // A refused connection looks like a clean close without data: no bytes and no reset.
  if (fd < 0) return {};
  // MSG_NOSIGNAL keeps a peer that has already closed from killing the test process with SIGPIPE.
  send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  Received received = ReadToEnd(fd);
  close(fd);
  return received;
}
