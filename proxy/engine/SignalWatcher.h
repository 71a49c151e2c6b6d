// SignalWatcher: SIGINT and SIGTERM handled on a thread of their own with sigwait, so nothing
// runs inside a signal handler. The signals must be blocked (blockSignals) in every thread of
// the process, which the threads made after the call inherit.
#pragma once

#include <atomic>
#include <thread>

class SignalWatcher {
 public:
  // Blocks both signals in the calling thread.
  static void blockSignals();
  // Unblocks them: they take their default action again.
  static void unblockSignals();

  // Starts the thread: each signal calls `onSignal` with its number.
  explicit SignalWatcher(void (*onSignal)(int));
  // Stops the thread and waits for it.
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

 private:
  void loop(void (*onSignal)(int));

  std::atomic<bool> stop_{false};
  std::thread thread_;
};
