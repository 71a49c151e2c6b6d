#include "DatabaseLock.h"

#include <pthread.h>

#include <cstdio>
#include <exception>
#include <new>

#include "ChangeCount.h"
#include "DataRoot.h"

namespace sitedb {

namespace {

// Depth of the calling thread's read hold.
thread_local unsigned tHoldDepth = 0;

}  // namespace

DatabaseLock& DatabaseLock::instance() {
  // Never destroyed: handles are closed by other objects' destructors at exit too.
  static DatabaseLock* lock = new DatabaseLock;
  return *lock;
}

DatabaseLock::DatabaseLock() {
  // A fork takes the mutexes in the reverse order of these registrations, and a writer takes
  // ours before the folder watch's: the watch registers first, so a fork takes them in the
  // writer's order and the two never wait for each other.
  FolderWatch::instance();
  pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                 [] { instance().forgetAfterFork(); });
}

bool DatabaseLock::tryJoin() {
  uint32_t word = readers_.load(std::memory_order_relaxed);
  while ((word & kReadersHold) != 0) {
    if (readers_.compare_exchange_weak(word, word + 1, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

void DatabaseLock::readLock() {
  if (tryJoin()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (tryJoin()) return;
    if (!writer_ && !acquiring_) break;
    changed_.wait(lock);
  }
  acquire(lock);
  // Nobody writes now in any process: a count left odd belongs to a writer that died.
  if (sharedHeld_) changes_->settleWrites();
  readers_.store(kReadersHold | 1, std::memory_order_release);
  changed_.notify_all();
}

void DatabaseLock::readUnlock() {
  uint32_t word = readers_.load(std::memory_order_relaxed);
  do {
    if ((word & ~kReadersHold) == 0) return;  // no reader inside
  } while (!readers_.compare_exchange_weak(word, word - 1, std::memory_order_release,
                                           std::memory_order_relaxed));
  if (word - 1 != kReadersHold) return;
  // The last reader gives the hold back, unless another one joined meanwhile.
  std::lock_guard<std::mutex> lock(mutex_);
  uint32_t last = kReadersHold;
  if (!readers_.compare_exchange_strong(last, 0, std::memory_order_acq_rel)) return;
  unlockShared();
  changed_.notify_all();
}

void DatabaseLock::writeLock() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] {
    return readers_.load(std::memory_order_acquire) == 0 && !writer_ && !acquiring_;
  });
  acquire(lock);
  writer_ = true;
  if (changes_ != nullptr) changes_->beginWrite();
}

void DatabaseLock::writeUnlock() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!writer_) return;
  if (changes_ != nullptr) changes_->endWrite();
  writer_ = false;
  unlockShared();
  changed_.notify_all();
}

void DatabaseLock::beginHold() {
  if (tHoldDepth++ == 0) readLock();
}

void DatabaseLock::endHold() {
  if (tHoldDepth == 0) return;
  if (--tHoldDepth == 0) readUnlock();
}

bool DatabaseLock::threadHolds() const {
  return tHoldDepth > 0;
}

void DatabaseLock::acquire(std::unique_lock<std::mutex>& lock) {
  acquiring_ = true;
  lock.unlock();
  lockShared();
  lock.lock();
  acquiring_ = false;
  changed_.notify_all();
}

void DatabaseLock::lockShared() {
  // Only the acquiring thread gets here, and no thread of the process holds the named mutex
  // meanwhile, so it may be made again for another data root.
  try {
    std::string root = jv::dataRoot().string();
    if (!shared_ || root != sharedRoot_) {
      shared_.reset();
      changes_ = nullptr;
      changes_ = &ChangeCount::ofDataRoot();
      shared_ = std::make_unique<jv::NamedMutex>("JoyvaleProxyMutex2");
      sharedRoot_ = root;
    }
    shared_->lock();
    sharedHeld_ = true;
  } catch (const std::exception& error) {
    if (!warned_) {
      warned_ = true;
      std::fprintf(stderr, "sitedb: %s; the database runs without the lock between processes\n",
                   error.what());
    }
  }
}

void DatabaseLock::unlockShared() {
  if (sharedHeld_) shared_->unlock();
  sharedHeld_ = false;
}

void DatabaseLock::forgetAfterFork() {
  // The named mutex's descriptor shares the parent's open file and so its lock: dropping
  // this copy closes the descriptor and leaves the parent's lock alone. Nothing of the
  // parent's threads is held here, the forking thread's read hold included.
  shared_.reset();
  sharedRoot_.clear();
  sharedHeld_ = false;
  readers_.store(0, std::memory_order_relaxed);
  tHoldDepth = 0;
  writer_ = false;
  acquiring_ = false;
  new (&changed_) std::condition_variable();
  mutex_.unlock();
}

}  // namespace sitedb
