#include "RequestReaper.h"

#include <malloc.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <vector>

#include "AAutoMutex.h"
#include "ACondVar.h"
#include "BaseClientRequest.h"
#include "MIQServer.h"

namespace {

// Often enough that a browser that left frees its server connection at once.
constexpr std::chrono::milliseconds kPeriod{250};
// How long the list stays empty before the memory is given back: the pool's idle workers
// have ended by then, and a steady trickle of requests does not trim at every pass.
constexpr std::chrono::seconds kSettle{3};

// Signalled under mtxClientRequests whenever the reaper leaves the list empty.
ACondVar& listEmptied() {
  static ACondVar condition(mtxClientRequests);
  return condition;
}

}  // namespace

RequestReaper::RequestReaper() : thread_([this] { loop(); }) {}

RequestReaper::~RequestReaper() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RequestReaper::loop() {
  std::unique_lock lock(mutex_);
  // Since the last request was deleted, when some were and their memory is still kept.
  std::optional<std::chrono::steady_clock::time_point> lastDeleted;
  while (!stop_) {
    lock.unlock();
    Pass pass = reap();
    auto now = std::chrono::steady_clock::now();
    if (pass.deleted) lastDeleted = now;
    if (lastDeleted && pass.listEmpty && now - *lastDeleted >= kSettle) {
      // What the finished requests held goes back to the system once none is left, so a
      // burst of load does not keep its peak for the life of the process.
      malloc_trim(0);
      lastDeleted.reset();
    }
    lock.lock();
    wake_.wait_for(lock, kPeriod, [this] { return stop_; });
  }
}

RequestReaper::Pass RequestReaper::reap() {
  std::vector<BaseClientRequest*> done;
  bool empty = false;
  mtxClientRequests.lock();
  {
    AAutoMutex unlock(&mtxClientRequests);
    for (auto it = clientRequests.begin(); it != clientRequests.end();) {
      (*it)->checkForAbort();
      if ((*it)->state() == BaseClientRequest::DONE) {
        done.push_back(*it);
        it = clientRequests.erase(it);
      } else {
        ++it;
      }
    }
    empty = clientRequests.empty();
    if (empty) listEmptied().broadcast();
  }
  // Deleting closes sockets; no lock needed for requests nobody else can reach.
  for (BaseClientRequest* request : done) delete request;
  return {!done.empty(), empty};
}

bool RequestReaper::waitForEmptyList(int seconds) {
  long deadline = static_cast<long>(std::time(nullptr)) + seconds;
  mtxClientRequests.lock();
  AAutoMutex unlock(&mtxClientRequests);
  while (!clientRequests.empty()) {
    if (listEmptied().timed_wait(deadline) == 1) break;
  }
  return clientRequests.empty();
}
