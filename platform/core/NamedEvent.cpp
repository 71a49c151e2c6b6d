/*
 * Keeps the event as two words in a shared mapping, which the creating handle writes before anyone
 * maps them. set() and reset() store the state word; wait() tests it, sleeps on it and tests
 * again. The kind is read from the mapping, so the creator's choice holds for every handle.
 */
#include "NamedEvent.h"

#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <system_error>

namespace jv {
namespace {

// Not FUTEX_PRIVATE: waiters and wakers are in different processes.
long futex(uint32_t* word, int operation, uint32_t value, const timespec* timeout) {
  return ::syscall(SYS_futex, word, operation, value, timeout, nullptr, 0);
}

}  // namespace

NamedEvent::NamedEvent(const std::string& name, Reset reset, bool initiallySet) {
  auto create = [&](int fd) {
    Shared initial{initiallySet ? 1u : 0u, reset == Reset::Manual ? 1u : 0u};
    if (::ftruncate(fd, sizeof initial) != 0 ||
        ::pwrite(fd, &initial, sizeof initial, 0) != sizeof initial) {
      throw std::system_error(errno, std::system_category(), "event set-up");
    }
  };
  file_ = NamedObjectFile::open(name, ".event", NamedObjectMode::CreateOrOpen, create);
  struct stat status {};
  // Touching a mapping of an empty file would raise SIGBUS, so the size is checked first.
  if (::fstat(file_->fd(), &status) != 0 || status.st_size < static_cast<off_t>(sizeof(Shared))) {
    throw std::system_error(EINVAL, std::system_category(), file_->path().string());
  }
  shared_ = static_cast<Shared*>(file_->mapShared(sizeof(Shared)));
}

NamedEvent::~NamedEvent() {
  ::munmap(shared_, sizeof(Shared));
}

void NamedEvent::set() {
  // Stored before the wake: a waiter about to sleep then finds the word changed and returns at
  // once.
  std::atomic_ref<uint32_t>(shared_->state).store(1);
  futex(&shared_->state, FUTEX_WAKE, INT_MAX, nullptr);
}

void NamedEvent::reset() {
  std::atomic_ref<uint32_t>(shared_->state).store(0);
}

bool NamedEvent::wait(std::chrono::milliseconds timeout) {
  std::atomic_ref<uint32_t> state(shared_->state);
  bool manual = std::atomic_ref<uint32_t>(shared_->manual).load() != 0;
  Deadline deadline(timeout);
  for (;;) {
    // Set anew each round, because a failed exchange overwrites it with the value found.
    uint32_t set = 1;
    if (manual ? state.load() == 1 : state.compare_exchange_strong(set, 0)) return true;
    // Checked after the state, so a zero time-out still tests the event once.
    std::optional<timespec> left = deadline.remaining();
    if (left && left->tv_sec == 0 && left->tv_nsec == 0) return false;
    // Sleeps only while the word is still 0; every waiter wakes on a set, and for an auto
    // reset event the first to swap the word back wins.
    futex(&shared_->state, FUTEX_WAIT, 0, left ? &*left : nullptr);
  }
}

}  // namespace jv
