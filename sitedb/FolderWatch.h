// Tells the open files of the database when their folder changed under them: one inotify
// instance for the process, read by a thread of its own, and one watch per folder. An
// operation asks as it starts, which costs no system call, and looks at its files again only
// when the counts moved: a file written, cut short or closed after a write (its length may be
// other than the one known), or a file created, removed or renamed (a path may now name
// another file, or none). A change is counted as soon as that thread has read its note, a
// moment after it was made.
//
// Without a watch (no inotify, or the folder is missing) every question counts as a change,
// so the files are looked at every time.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sitedb {

class FolderWatch {
 public:
  struct Changes {
    uint64_t content = 0;  // files written or cut
    uint64_t names = 0;    // files created, removed or renamed
  };

  // One watched folder; it lives as long as the process.
  class Folder {
   public:
    Changes changes() const;

   private:
    friend class FolderWatch;
    void count();
    std::atomic<uint64_t> content_{0};
    std::atomic<uint64_t> names_{0};
    std::atomic<int> watch_{-1};  // the inotify watch, -1 while there is none
  };

  static FolderWatch& instance();

  // The entry of a folder (ending in '/'), watched from now on.
  Folder& folder(const std::string& path);
  // The folder's changes as far as they were read.
  Changes changes(Folder& folder);
  // Whether the folder's changes are being counted now, so that what `Folder::changes()`
  // says is as far as the notes were read (changes() counts every question otherwise).
  bool counting(const Folder& folder) const {
    return !forked_.load(std::memory_order_acquire) &&
           folder.watch_.load(std::memory_order_acquire) >= 0;
  }

  // Around each change this process makes under the write lock. Its own writes need not be
  // noted one by one (each note costs the writing call a wake-up of the reading thread): from
  // the first change on, the watches leave writes out, and they take them back once the
  // process has made no change for a moment, when every folder counts one change that stands
  // for any write made meanwhile, ours or another process's.
  void beginWriting();
  void endWriting();

 private:
  FolderWatch();
  // Makes the instance and its reading thread, and watches every known folder. Under mutex_.
  void start();
  // The reading thread's loop, on its instance and its wake-up.
  void readNotes(int notes, int wake);
  // Under mutex_.
  void startWatch(const std::string& path, Folder& folder);
  // The events every watch is given now. Under mutex_.
  uint32_t events() const;
  // Gives every watch `events()`. Under mutex_.
  void setWatches();
  // Takes writes back into the watches once no change was made for a while: false while
  // changes are still being made. Under mutex_.
  bool watchWritesAgain();

  std::mutex mutex_;
  int notes_ = -1;
  // Wakes the reading thread when the watches stop noting writes, so that it waits no longer
  // than the quiet moment to take them back.
  int wake_ = -1;
  // Set in a child made by fork(), which has no reading thread and must not read the
  // parent's notes: the next question starts anew.
  std::atomic<bool> forked_{false};
  // Whether the watches note writes: false from the first change on, until quiet again.
  std::atomic<bool> writesWatched_{true};
  std::atomic<int> changing_{0};        // changes of this process under way
  std::atomic<int64_t> lastChange_{0};  // when the last one ended, steady clock nanoseconds
  std::unordered_map<std::string, Folder> folders_;
  // Watch → folders: the same folder named otherwise (a link) shares one watch.
  std::unordered_multimap<int, std::string> watched_;
};

}  // namespace sitedb
