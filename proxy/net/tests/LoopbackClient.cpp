#include "LoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace LoopbackClient {

namespace {
constexpr int kWaitMilliseconds = 30000;
}  // namespace

int connect(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string readToEnd(int fd, bool* reset) {
  std::string text;
  char piece[4096];
  if (reset) *reset = false;
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, kWaitMilliseconds) != 1) return text;
    ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && reset) *reset = errno == ECONNRESET;
    if (got <= 0) return text;
    text.append(piece, static_cast<size_t>(got));
  }
}

std::string exchange(unsigned short port, const std::string& text, bool* reset) {
  int fd = connect(port);
  if (fd < 0) return {};
  ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  std::string answer = readToEnd(fd, reset);
  ::close(fd);
  return answer;
}

}  // namespace LoopbackClient
