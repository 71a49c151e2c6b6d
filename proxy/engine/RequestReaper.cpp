#include "RequestReaper.h"

#include <ctime>
#include <vector>

#include "AAutoMutex.h"
#include "ACondVar.h"
#include "BaseClientRequest.h"
#include "MIQServer.h"

namespace {

// Often enough that a browser that left frees its server connection at once.
constexpr std::chrono::milliseconds kPeriod{250};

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
  while (!stop_) {
    lock.unlock();
    reap();
    lock.lock();
    wake_.wait_for(lock, kPeriod, [this] { return stop_; });
  }
}

void RequestReaper::reap() {
  std::vector<BaseClientRequest*> done;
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
    if (clientRequests.empty()) listEmptied().broadcast();
  }
  // Deleting closes sockets; no lock needed for requests nobody else can reach.
  for (BaseClientRequest* request : done) delete request;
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
