// RequestReaper: the thread that, four times a second, lets each listed request check whether
// its browser went away and deletes the requests that are done. Only the reaper deletes listed
// requests, and never one that is not done. Once the list has stayed empty a few seconds after
// requests were deleted, it gives the memory they freed back to the system.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class RequestReaper {
 public:
  // Starts the thread.
  RequestReaper();
  // Stops the thread and waits for it.
  ~RequestReaper();
  RequestReaper(const RequestReaper&) = delete;
  RequestReaper& operator=(const RequestReaper&) = delete;

  // Waits until the list of requests is empty or `seconds` have passed: true when empty.
  static bool waitForEmptyList(int seconds);

 private:
  struct Pass {
    bool deleted;    // some requests were deleted
    bool listEmpty;  // none is left afterwards
  };

  void loop();
  // One pass over the list.
  static Pass reap();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};
