#include "RawOrigin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FakeServer.h"

namespace {

// How long a connection may take to send its head, and how often the loop looks for its end.
constexpr int kHeadMilliseconds = 10000;
constexpr int kStopCheckMilliseconds = 100;

}  // namespace

RawOrigin::RawOrigin(Answer answer) : answer_(std::move(answer)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, 16);
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

RawOrigin::~RawOrigin() {
  stop_ = true;
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

std::string RawOrigin::authority() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> RawOrigin::heads() const {
  std::lock_guard lock(mutex_);
  return heads_;
}

void RawOrigin::acceptLoop() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kStopCheckMilliseconds) != 1) continue;
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void RawOrigin::serve(int fd) {
  timeval bound{kHeadMilliseconds / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  std::string head = FakeServer::readHead(fd);
  if (head.ends_with("\r\n\r\n")) {
    {
      std::lock_guard lock(mutex_);
      heads_.push_back(head);
    }
    FakeServer::send(fd, answer_(head));
  }
  ::close(fd);
}
