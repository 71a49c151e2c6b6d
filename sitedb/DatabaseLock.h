// The readers/writer lock of the database, one per process, shared with every other process
// of the same data root.
//
// Between processes it is the named mutex "JoyvaleProxyMutex2" (an flock in the run folder,
// which the kernel releases when its holder dies). The hold belongs to the process: the first
// reader of the process takes it and the last one, on whatever thread, gives it back, so
// readers of one process share it while readers of two processes take turns. A writer holds
// it alone. Within the process a mutex and a condition variable keep the reader count and
// make writers and readers of different threads exclude each other. No thread waits for the
// named mutex while holding anything another process could need, so readers in two
// processes cannot deadlock.
//
// When the named mutex cannot be made the lock still serialises the threads of this process,
// and says once on stderr that other processes are not excluded.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "NamedMutex.h"

namespace sitedb {

class DatabaseLock {
 public:
  static DatabaseLock& instance();

  void readLock();
  void readUnlock();
  void writeLock();
  void writeUnlock();

  class Reader {
   public:
    Reader() { instance().readLock(); }
    ~Reader() { instance().readUnlock(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
  };

  class Writer {
   public:
    Writer() { instance().writeLock(); }
    ~Writer() { instance().writeUnlock(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
  };

 private:
  DatabaseLock();
  // Takes the named mutex for the process without holding mutex_.
  void acquire(std::unique_lock<std::mutex>& lock);
  void lockShared();
  void unlockShared();
  // A child made by fork() holds nothing: it starts with an empty state of its own.
  void forgetAfterFork();

  std::mutex mutex_;
  std::condition_variable changed_;
  unsigned readers_ = 0;    // readers of this process inside
  bool writer_ = false;     // a writer of this process inside
  bool acquiring_ = false;  // a thread is taking the named mutex
  // The named mutex of the data root it was made for; made again when the root changes.
  std::unique_ptr<jv::NamedMutex> shared_;
  std::string sharedRoot_;
  bool sharedHeld_ = false;
  bool warned_ = false;
};

}  // namespace sitedb
