// The readers/writer lock of the database, one per process, shared with every other process
// of the same data root.
//
// Between processes it is the named mutex "JoyvaleProxyMutex2" (an flock in the run folder,
// which the kernel releases when its holder dies). The hold belongs to the process: the first
// reader of the process takes it and the last one, on whatever thread, gives it back, so
// readers of one process share it while readers of two processes take turns. A writer holds
// it alone. Within the process a count of readers in one atomic word lets a reader join a hold
// the process already has without a lock or a system call; a mutex and a condition variable
// order the rest (taking and giving back the named mutex, writers). No thread waits for the
// named mutex while holding anything another process could need, so readers in two processes
// cannot deadlock.
//
// A writer's hold is counted in the data root's ChangeCount, so that lookups made without the
// lock can tell whether a write overlapped them.
//
// A thread may also take a read hold for a batch of reads (ReadHold): the readers it makes
// meanwhile take nothing of their own. A thread that holds one must not write, nor wait for
// anything slow (the network): every writer of every process waits for it.
//
// When the named mutex cannot be made the lock still serialises the threads of this process,
// and says once on stderr that other processes are not excluded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ChangeCount.h"
#include "FolderWatch.h"
#include "NamedMutex.h"

namespace sitedb {

class DatabaseLock {
 public:
  static DatabaseLock& instance();

  void readLock();
  void readUnlock();
  void writeLock();
  void writeUnlock();

  // The calling thread's read hold; holds nest. endHold without a hold does nothing.
  void beginHold();
  void endHold();
  bool threadHolds() const;

  class Reader {
   public:
    Reader() : joined_(!instance().threadHolds()) {
      if (joined_) instance().readLock();
    }
    ~Reader() {
      if (joined_) instance().readUnlock();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

   private:
    bool joined_;  // false inside the thread's read hold
  };

  // A change of the library's: the folders' watch is told too (FolderWatch::beginWriting),
  // outside the lock's own mutex, so that no thread holds both mutexes (fork's handlers take
  // both).
  class Writer {
   public:
    Writer() {
      instance().writeLock();
      FolderWatch::instance().beginWriting();
    }
    ~Writer() {
      FolderWatch::instance().endWriting();
      instance().writeUnlock();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
  };

 private:
  // The readers' word: this bit while the process holds the named mutex for its readers, and
  // below it the number of readers inside.
  static constexpr uint32_t kReadersHold = 1u << 31;

  DatabaseLock();
  // Joins the readers' hold when the process has one.
  bool tryJoin();
  // Takes the named mutex for the process without holding mutex_.
  void acquire(std::unique_lock<std::mutex>& lock);
  void lockShared();
  void unlockShared();
  // A child made by fork() holds nothing: it starts with an empty state of its own.
  void forgetAfterFork();

  std::atomic<uint32_t> readers_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool writer_ = false;     // a writer of this process inside
  bool acquiring_ = false;  // a thread is taking the named mutex
  // The named mutex of the data root it was made for; made again when the root changes.
  std::unique_ptr<jv::NamedMutex> shared_;
  std::string sharedRoot_;
  // Where the writers count their changes (the same root); null when it could not be made.
  ChangeCount* changes_ = nullptr;
  bool sharedHeld_ = false;
  bool warned_ = false;
};

}  // namespace sitedb
