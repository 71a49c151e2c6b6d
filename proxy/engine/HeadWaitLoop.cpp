/*
 * Holds connections on one thread until their request heads are complete, then hands each over
 * with its head, the bytes after it and its slot. Other threads only queue sockets or ask for one
 * to be shed, and wake the loop through an eventfd. The loop thread alone works on the waiting
 * table, the idle order and the deadlines, so these need no lock while it runs. A refused
 * connection stays a little longer so that its answer can arrive.
 */
#include "HeadWaitLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "MIQSocket.h"

namespace {

constexpr const char* kTooSlow =
    "HTTP/1.0 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// How long a refused client may go on sending before its connection is closed anyway.
constexpr std::chrono::seconds kLingerTime{2};
constexpr int kEvents = 256;
// Bytes beyond one piece stay in the socket, and epoll, being level-triggered here, reports it
// again.
constexpr size_t kPiece = 16 * 1024;

void sendNow(int fd, const char* text) {
  // Small answers fit a fresh connection's send buffer; one that does not fit is lost.
  [[maybe_unused]] ssize_t sent = ::send(fd, text, std::strlen(text), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

// The thread starts last, since loop() uses both descriptors from its first step.
HeadWaitLoop::HeadWaitLoop(Handover handover, std::chrono::seconds headTime)
    : handover_(std::move(handover)),
      headTime_(headTime),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  epoll_event wake{EPOLLIN, {.fd = wake_}};
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &wake);
  thread_ = std::thread([this] { loop(); });
}

// The flag is set before the wake so that the woken loop sees it. The join comes before the
// clearing because the loop thread uses these containers until it ends.
HeadWaitLoop::~HeadWaitLoop() {
  stop_ = true;
  wake();
  thread_.join();
  waiting_.clear();
  incoming_.clear();
  ::close(wake_);
  ::close(epoll_);
}

void HeadWaitLoop::add(std::unique_ptr<MIQSocket> socket, ConnectionSlot slot) {
  // Counted before it is queued, so the loop cannot take the connection and lower the count first.
  ++held_;
  {
    std::lock_guard lock(incomingMutex_);
    incoming_.emplace_back(std::move(socket), std::move(slot));
  }
  wake();
}

// Promises one connection, but no more than are held: with 3 held and 2 promised it returns true,
// and the next call returns false. A failed exchange reloads the promised number, so the test runs
// again on the new value.
bool HeadWaitLoop::shedOne() {
  int promised = toShed_.load();
  do {
    if (held_.load() - promised <= 0) return false;
  } while (!toShed_.compare_exchange_weak(promised, promised + 1));
  wake();
  return true;
}

// Several wakes before the loop reads add up in the eventfd's counter, and a single read clears
// them.
void HeadWaitLoop::wake() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof one);
}

void HeadWaitLoop::loop() {
  epoll_event events[kEvents];
  while (!stop_) {
    // An interrupted wait returns -1, which skips the event loop below but still lets deadlines
    // expire.
    int count = epoll_wait(epoll_, events, kEvents, nextWaitMilliseconds());
    for (int i = 0; i < count; ++i) {
      int fd = events[i].data.fd;
      if (fd == wake_) {
        uint64_t ignored;
        [[maybe_unused]] ssize_t got = ::read(wake_, &ignored, sizeof ignored);
        // Those waiting already give way, never the connections they give way to.
        shed();
        takeNew();
      } else {
        onReadable(fd);
      }
    }
    expire();
  }
}

void HeadWaitLoop::takeNew() {
  std::vector<std::pair<std::unique_ptr<MIQSocket>, ConnectionSlot>> taken;
  {
    std::lock_guard lock(incomingMutex_);
    taken.swap(incoming_);
  }
  Clock::time_point deadline = Clock::now() + headTime_;
  for (auto& [socket, slot] : taken) {
    int fd = socket->descriptor();
    epoll_event readable{EPOLLIN | EPOLLRDHUP, {.fd = fd}};
    // A socket that epoll does not accept stays in the local list and is destroyed with its slot
    // when this function returns.
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &readable) != 0) {
      --held_;
      continue;
    }
    Waiting& waiting = waiting_[fd];
    waiting.socket = std::move(socket);
    waiting.slot = std::move(slot);
    waiting.deadline = deadline;
    waiting.idle = idleOrder_.insert(idleOrder_.end(), fd);
    deadlines_.push({deadline, fd});
  }
}

void HeadWaitLoop::shed() {
  // The front of the list is the connection that has been silent longest, or one already refused.
  for (int n = toShed_.exchange(0); n > 0 && !idleOrder_.empty(); --n) drop(idleOrder_.front());
}

void HeadWaitLoop::onReadable(int fd) {
  auto found = waiting_.find(fd);
  // An earlier event of the same batch may have dropped this connection.
  if (found == waiting_.end()) return;
  Waiting& waiting = found->second;
  char piece[kPiece];
  ssize_t got = ::recv(fd, piece, sizeof piece, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    drop(fd);
    return;
  }
  // A refused client's bytes are read and thrown away, because closing a TCP socket with unread
  // input can reset the connection and lose the answer.
  if (waiting.closing) return;
  // New bytes make the connection the last to be shed but do not move its deadline, so a slow
  // trickle still runs out of time.
  idleOrder_.splice(idleOrder_.end(), idleOrder_, waiting.idle);
  switch (waiting.head.add(piece, static_cast<size_t>(got))) {
    case HeadCollector::Status::MORE:
      return;
    case HeadCollector::Status::REFUSED:
      refuse(fd, waiting, waiting.head.refusal());
      return;
    case HeadCollector::Status::COMPLETE:
      break;
  }
  // Moved out first because forget() erases the entry. The descriptor also leaves epoll before the
  // handover, so this loop no longer reads a socket that has a new owner.
  Waiting done = std::move(waiting);
  forget(found);
  handover_(std::move(done.socket), std::move(done.head.head()), std::move(done.head.rest()),
            std::move(done.slot));
}

void HeadWaitLoop::refuse(int fd, Waiting& waiting, const char* answer) {
  sendNow(fd, answer);
  ::shutdown(fd, SHUT_WR);
  waiting.closing = true;
  // It has its answer: it is the first to give way.
  idleOrder_.splice(idleOrder_.begin(), idleOrder_, waiting.idle);
  // The earlier entry stays in the queue and is skipped later: with a deadline at 10 s and a
  // refusal at 4 s, the connection is dropped at 6 s and the 10 s entry finds nothing to do.
  waiting.deadline = Clock::now() + kLingerTime;
  deadlines_.push({waiting.deadline, fd});
}

void HeadWaitLoop::expire() {
  Clock::time_point now = Clock::now();
  while (!deadlines_.empty() && deadlines_.top().at <= now) {
    Deadline due = deadlines_.top();
    deadlines_.pop();
    auto found = waiting_.find(due.fd);
    // A later deadline of the same connection, or a connection gone since, leaves it be.
    if (found == waiting_.end() || found->second.deadline != due.at) continue;
    Waiting& waiting = found->second;
    // A client that began a head is told it was too slow. One that sent nothing, or has already
    // had its answer, is dropped without a word.
    if (!waiting.closing && waiting.head.started()) {
      refuse(due.fd, waiting, kTooSlow);
    } else {
      drop(due.fd);
    }
  }
}

void HeadWaitLoop::drop(int fd) {
  auto found = waiting_.find(fd);
  if (found != waiting_.end()) forget(found);
}

// The order matters: epoll and the idle list need the descriptor and the iterator, which go with
// the entry.
void HeadWaitLoop::forget(std::unordered_map<int, Waiting>::iterator found) {
  epoll_ctl(epoll_, EPOLL_CTL_DEL, found->first, nullptr);
  idleOrder_.erase(found->second.idle);
  waiting_.erase(found);
  --held_;
}

int HeadWaitLoop::nextWaitMilliseconds() const {
  if (deadlines_.empty()) return -1;
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadlines_.top().at - Clock::now());
  // The cast cuts off fractions, so 2.7 ms left becomes 2 and then 3. Without the added one the
  // loop would wake early and spin on zero waits until the deadline.
  return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}
