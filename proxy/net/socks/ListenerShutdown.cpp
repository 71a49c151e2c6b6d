#include "ListenerShutdown.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {

// Made on first use and never closed: a waiting thread may hold the number at any time.
int eventDescriptor() {
  static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd;
}

std::atomic<bool> armed{false};

void drain() {
  uint64_t count;
  while (read(eventDescriptor(), &count, sizeof count) > 0) {
  }
}

}  // namespace

namespace ListenerShutdown {

void arm() {
  drain();
  armed.store(true);
}

void fire() {
  uint64_t one = 1;
  ssize_t written = write(eventDescriptor(), &one, sizeof one);
  (void)written;  // A full counter is already a pending signal.
}

void disarm() {
  armed.store(false);
  drain();
}

int descriptor() {
  return armed.load() ? eventDescriptor() : -1;
}

}  // namespace ListenerShutdown
