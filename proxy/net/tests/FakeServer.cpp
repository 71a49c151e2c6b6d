/*
 * Accepts loopback connections on a background thread and hands each descriptor to the script,
 * closing it when the script returns. The listener is bound before the thread starts, so the port
 * is known once the constructor is done. The static helpers do blocking reads and writes for
 * scripts.
 */
#include "FakeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

int FakeServer::listenOnLoopback(int backlog, unsigned short& port) {
  // The zeroed address asks for port 0, so the kernel picks a free one, which getsockname then
  // reads back.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(fd, backlog);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

FakeServer::FakeServer(Script script, Serves serves) {
  listener_ = listenOnLoopback(16, port_);
  thread_ = std::thread([this, serves, script = std::move(script)] {
    // The single wait of ten seconds does not look at stop_; the other mode wakes every 100 ms to
    // do so.
    if (serves == Serves::FirstConnection) {
      serveOne(script, 10000);
      return;
    }
    while (!stop_) serveOne(script, 100);
  });
}

FakeServer::~FakeServer() {
  // The flag must be set before the join, and the listener closed after it, because the thread
  // still polls that descriptor.
  stop_ = true;
  thread_.join();
  close(listener_);
}

bool FakeServer::serveOne(const Script& script, int milliseconds) {
  pollfd waiting{listener_, POLLIN, 0};
  if (poll(&waiting, 1, milliseconds) != 1) return false;
  int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return false;
  int on = 1;
  // Without this, small pieces could be held back and merged into one read.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  script(fd);
  close(fd);
  return true;
}

std::string FakeServer::readHead(int fd) {
  std::string head;
  char c;
  while (!head.ends_with("\r\n\r\n") && recv(fd, &c, 1, 0) == 1) head += c;
  return head;
}

std::string FakeServer::readBytes(int fd, size_t n) {
  std::string bytes;
  char piece[4096];
  while (bytes.size() < n) {
    ssize_t got = recv(fd, piece, std::min(sizeof piece, n - bytes.size()), 0);
    if (got <= 0) break;
    bytes.append(piece, static_cast<size_t>(got));
  }
  return bytes;
}

std::string FakeServer::readAll(int fd) {
  return readBytes(fd, std::string::npos);
}

void FakeServer::send(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process.
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

void FakeServer::pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
