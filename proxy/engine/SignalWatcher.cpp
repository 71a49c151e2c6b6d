/*
 * Takes SIGINT and SIGTERM on one thread by sigwait and passes their numbers to a callback;
 * blockSignals must come before other threads start, or one of them could take the signal's
 * default action.
 */
#include "SignalWatcher.h"

#include <pthread.h>
#include <signal.h>

namespace {

sigset_t watchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void SignalWatcher::blockSignals() {
  sigset_t set = watchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SignalWatcher::unblockSignals() {
  sigset_t set = watchedSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

SignalWatcher::SignalWatcher(void (*onSignal)(int))
    : thread_([this, onSignal] { loop(onSignal); }) {}

SignalWatcher::~SignalWatcher() {
  // Set before the signal is sent, so the woken loop returns instead of reporting this SIGINT to
  // onSignal.
  stop_ = true;
  // Wakes the sigwait; the signal is blocked, so it goes nowhere else.
  pthread_kill(thread_.native_handle(), SIGINT);
  thread_.join();
}

void SignalWatcher::loop(void (*onSignal)(int)) {
  sigset_t set = watchedSignals();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    if (stop_) return;
    onSignal(signal);
  }
}
