// AMutex: a non-recursive mutex that knows which thread owns it, so misuse (relocking,
// unlocking from another thread) is caught instead of deadlocking or corrupting state.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "UpqExport.h"

class UPQ_EXPORT AMutex {
 public:
  AMutex();
  ~AMutex();
  AMutex(const AMutex&) = delete;
  AMutex& operator=(const AMutex&) = delete;

  // Waits without limit. UpqResourceException when the caller owns the mutex already.
  void lock();
  // 1 when taken, 0 at once when another thread holds it. UpqResourceException when the
  // caller owns it already.
  int trylock();
  // UpqResourceException when the caller is not the owner; the owner keeps the mutex.
  void unlock();
  int amIowner() const;

 private:
  pthread_mutex_t mutex_;
  // Read by other threads' ownership tests while the owner changes it.
  std::atomic<uint32_t> owner_{0};
};
