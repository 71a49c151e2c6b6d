#include "DatabaseLock.h"

#include <pthread.h>

#include <cstdio>
#include <exception>
#include <new>

#include "DataRoot.h"

namespace sitedb {

DatabaseLock& DatabaseLock::instance() {
  static DatabaseLock lock;
  return lock;
}

DatabaseLock::DatabaseLock() {
  pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                 [] { instance().forgetAfterFork(); });
}

void DatabaseLock::readLock() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Readers of this process join a hold the process already has.
  changed_.wait(lock, [this] { return readers_ > 0 || (!writer_ && !acquiring_); });
  if (readers_ == 0) acquire(lock);
  readers_++;
}

void DatabaseLock::readUnlock() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (readers_ == 0) return;
  if (--readers_ == 0) {
    unlockShared();
    changed_.notify_all();
  }
}

void DatabaseLock::writeLock() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return readers_ == 0 && !writer_ && !acquiring_; });
  acquire(lock);
  writer_ = true;
}

void DatabaseLock::writeUnlock() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!writer_) return;
  writer_ = false;
  unlockShared();
  changed_.notify_all();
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
  // parent's threads is held here.
  shared_.reset();
  sharedRoot_.clear();
  sharedHeld_ = false;
  readers_ = 0;
  writer_ = false;
  acquiring_ = false;
  new (&changed_) std::condition_variable();
  mutex_.unlock();
}

}  // namespace sitedb
