#include "ACondVar.h"

#include <algorithm>

#include "AMutex.h"
#include "UpqException.h"

struct ACondVar::Node {
  std::condition_variable event;
  bool set = false;
};

ACondVar::ACondVar(AMutex& mutex) : mutex_(mutex) {}

ACondVar::~ACondVar() {
  std::unique_lock<std::mutex> lock(queueLock_);
  for (Node* node : queue_) {
    node->set = true;
    node->event.notify_one();
  }
  queue_.clear();
  drained_.wait(lock, [this] { return inside_ == 0; });
}

void ACondVar::signal() {
  if (!mutex_.amIowner()) {
    throw UpqResourceException("ACondVar::signal: the caller does not own the mutex.");
  }
  std::unique_lock<std::mutex> lock(queueLock_);
  if (queue_.empty()) return;
  Node* node = queue_.front();
  queue_.pop_front();
  node->set = true;
  // Woken after the queue lock is free, so the waiter does not wake only to wait for it. The
  // node outlives this: nodes are kept until the condition variable goes, and a node that a
  // later wait reuses meanwhile only sees a spurious wake-up.
  lock.unlock();
  node->event.notify_one();
}

void ACondVar::broadcast() {
  std::deque<Node*> woken;
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    woken.swap(queue_);
    for (Node* node : woken) node->set = true;
  }
  for (Node* node : woken) node->event.notify_one();
}

int ACondVar::wait() {
  return waitCommon(nullptr);
}

int ACondVar::timed_wait(long deadline) {
  Deadline until = std::chrono::system_clock::from_time_t(static_cast<time_t>(deadline));
  return waitCommon(&until);
}

int ACondVar::waitCommon(const Deadline* deadline) {
  if (!mutex_.amIowner()) {
    throw UpqResourceException("ACondVar::wait: the caller does not own the mutex.");
  }
  std::unique_lock<std::mutex> lock(queueLock_);
  ++inside_;
  std::unique_ptr<Node> node;
  if (pool_.empty()) {
    node = std::make_unique<Node>();
  } else {
    node = std::move(pool_.back());
    pool_.pop_back();
  }
  node->set = false;
  queue_.push_back(node.get());
  // Queued before the mutex is released, so no signal given after this can be missed.
  mutex_.unlock();

  auto woken = [&node] { return node->set; };
  if (deadline) {
    node->event.wait_until(lock, *deadline, woken);
  } else {
    node->event.wait(lock, woken);
  }
  bool signalled = node->set;
  // Nothing of this object may be touched once the queue lock is released: a destructor
  // waiting for the last waiter may delete it.
  AMutex& mutex = mutex_;
  // A node that was not set is still queued: no signal has taken it.
  if (!signalled) queue_.erase(std::find(queue_.begin(), queue_.end(), node.get()));
  pool_.push_back(std::move(node));
  if (--inside_ == 0) drained_.notify_all();
  lock.unlock();

  mutex.lock();
  return signalled ? 0 : 1;
}
