/*
 * Accepts connections on one thread and answers each on a thread of its own, one request per
 * connection. The answers and the recorded heads are shared with the test's thread under one
 * mutex. A byte in the wake pipe ends the accept loop, after which the connection threads can be
 * joined.
 */
#include "RawOrigin.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FakeServer.h"

namespace {

// A connection that sends nothing for this long is given up.
constexpr int kReadMillis = 5000;

// The head of a request, up to its empty line.
std::string ReadHead(int fd) {
  std::string head;
  char piece[2048];
  // Searches all that came so far, so an empty line split between two reads is still found.
  while (head.find("\r\n\r\n") == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kReadMillis) != 1) break;
    ssize_t got = recv(fd, piece, sizeof piece, 0);
    if (got <= 0) break;
    head.append(piece, static_cast<size_t>(got));
  }
  // Drops the empty line and anything behind it; a head cut short by a close or by silence is
  // returned as far as it came.
  return head.substr(0, head.find("\r\n\r\n"));
}

// The path and query of the request line's target, in origin or absolute form.
std::string TargetOf(std::string_view head) {
  std::string_view line = head.substr(0, head.find("\r\n"));
  size_t start = line.find(' ');
  size_t end = line.find(' ', start + 1);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  std::string_view target = line.substr(start + 1, end - start - 1);
  if (size_t scheme = target.find("://"); scheme != std::string_view::npos) {
    size_t path = target.find('/', scheme + 3);
    target = path == std::string_view::npos ? "/" : target.substr(path);
  }
  return std::string(target);
}

}  // namespace

RawOrigin::RawOrigin() {
  listener_ = FakeServer::listenOnLoopback(64, port_);
  // Without a pipe both ends stay -1: poll ignores a negative descriptor, and the destructor's
  // failing write makes it shut the listener down instead.
  if (pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  // Started last, since serve() uses the listener and the pipe at once.
  thread_ = std::thread([this] { serve(); });
}

RawOrigin::~RawOrigin() {
  char stop = 0;
  if (write(wake_[1], &stop, 1) != 1) shutdown(listener_, SHUT_RDWR);
  thread_.join();
  // Needs no lock: only the accept thread adds to the list, and it has just been joined.
  for (std::thread& connection : connections_) connection.join();
  close(listener_);
  close(wake_[0]);
  close(wake_[1]);
}

void RawOrigin::answer(const std::string& target, std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[target] = std::move(bytes);
}

std::vector<std::string> RawOrigin::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool RawOrigin::asked(std::string_view target) const {
  return !requestFor(target).empty();
}

std::string RawOrigin::requestFor(std::string_view target) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto request = requests_.rbegin(); request != requests_.rend(); ++request) {
    if (TargetOf(*request) == target) return *request;
  }
  return {};
}

void RawOrigin::serve() {
  for (;;) {
    pollfd ready[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // The wake pipe is looked at first, so a connection still waiting at the stop is not accepted.
    if (poll(ready, 2, -1) < 0 || ready[1].revents != 0) return;
    int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    connections_.emplace_back([this, fd] {
      respond(fd);
      close(fd);
    });
  }
}

void RawOrigin::respond(int fd) {
  std::string head = ReadHead(fd);
  if (head.empty()) return;
  std::string target = TargetOf(head);
  std::string bytes =
      "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\nnothing at " + target + "\n";
  {
    // The head is recorded before a byte is sent, so a test that holds the answer also finds its
    // request. The answer is copied, so a slow client does not keep the lock.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(head);
    if (auto found = answers_.find(target); found != answers_.end()) bytes = found->second;
  }
  FakeServer::send(fd, bytes);
  // What the client still sends is read, so that the close resets nothing the answer needs.
  shutdown(fd, SHUT_WR);
  char rest[2048];
  pollfd more{fd, POLLIN, 0};
  while (poll(&more, 1, kReadMillis) == 1 && recv(fd, rest, sizeof rest, 0) > 0) {
  }
}
