#include "RawOrigin.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FakeServer.h"

namespace {

// How long a connection may take to send its head, or stay silent once answered; and how often
// the loop looks for its end.
constexpr int kHeadMilliseconds = 10000;
constexpr int kStopCheckMilliseconds = 100;

// The path and query of the request line's target, in origin or absolute form.
std::string_view targetOf(std::string_view head) {
  std::string_view line = head.substr(0, head.find("\r\n"));
  size_t start = line.find(' ');
  size_t end = line.find(' ', start + 1);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  std::string_view target = line.substr(start + 1, end - start - 1);
  if (size_t scheme = target.find("://"); scheme != std::string_view::npos) {
    size_t path = target.find('/', scheme + 3);
    target = path == std::string_view::npos ? "/" : target.substr(path);
  }
  return target;
}

}  // namespace

RawOrigin::RawOrigin(Answer answer) : answer_(std::move(answer)) {
  listener_ = FakeServer::listenOnLoopback(64, port_);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

RawOrigin::RawOrigin()
    : RawOrigin([this](const std::string& head) { return answerByTarget(head); }) {}

RawOrigin::~RawOrigin() {
  stop_ = true;
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

std::string RawOrigin::authority() const {
  return "127.0.0.1:" + std::to_string(port_);
}

void RawOrigin::answer(const std::string& target, std::string bytes) {
  std::lock_guard lock(mutex_);
  answers_[target] = std::move(bytes);
}

std::vector<std::string> RawOrigin::heads() const {
  std::lock_guard lock(mutex_);
  return heads_;
}

std::string RawOrigin::requestFor(std::string_view target) const {
  std::lock_guard lock(mutex_);
  for (auto head = heads_.rbegin(); head != heads_.rend(); ++head) {
    if (targetOf(*head) == target) return *head;
  }
  return {};
}

std::string RawOrigin::answerByTarget(const std::string& head) const {
  std::string_view target = targetOf(head);
  std::lock_guard lock(mutex_);
  if (auto found = answers_.find(target); found != answers_.end()) return found->second;
  return "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\nnothing at " +
         std::string(target) + "\n";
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
    // What the client still sends is read before the close, so that no reset takes away part
    // of the answer it has not read yet.
    ::shutdown(fd, SHUT_WR);
    char rest[2048];
    while (::recv(fd, rest, sizeof rest, 0) > 0) {
    }
  }
  ::close(fd);
}
