// What the open files of one handle were found to be when they were last looked at. They are
// looked at again only when something may have changed them: the folder's watch saw a file
// of the folder change (FolderWatch, a moment after the change), the library removed database
// files in some process (ChangeCount, at once), or a read of this process met a file cut short
// (MappingGuard, at once). So an operation on a handle whose files are quiet costs a few reads
// of counters that nobody writes meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

#include "ChangeCount.h"
#include "DbFile.h"
#include "FolderWatch.h"
#include "HandleTable.h"

namespace sitedb {

enum class FileState : uint8_t {
  kCurrent,   // the paths name the open files, which are as long as their headers say
  kDamaged,   // a file is shorter than its header says: cut short from outside
  kReplaced,  // a path names another file, or none: the files must be opened again
};

class FileCheck {
 public:
  // Takes the counts as of now: made before the files open, so a change made while they open
  // is looked at.
  explicit FileCheck(std::string folder);

  // The state of `files` (all in the folder). At the first question, while they are damaged,
  // and when the counts moved since the last look, they are looked at again: replaced when a path
  // no longer names its file; else their lengths are read afresh, and when one got shorter, a read
  // met a cut, or they were not known current, `whole()` says whether they are current or damaged.
  // One thread looks while the others wait for it.
  FileState state(std::initializer_list<const DbFile*> files, const std::function<bool()>& whole);
  // The state the last look found.
  FileState last() const { return state_.load(std::memory_order_acquire); }
  // Whether the last look found the files current and nothing was counted since: they may
  // be read without a look. Writes nothing.
  bool quiet() const;
  ChangeCount& changes() const { return changes_; }

  const std::string& folder() const { return folder_; }

 private:
  // The counts, each the sum of counts that only grow: unchanged exactly when none moved.
  struct Stamp {
    uint64_t names;    // files created, removed or renamed
    uint64_t content;  // files written, cut, or met cut by a read
  };
  Stamp now() const;

  const std::string folder_;
  FolderWatch::Folder& watched_;
  ChangeCount& changes_;
  std::atomic<uint64_t> content_;
  std::atomic<uint64_t> names_;  // stored last: a reader that sees it sees the rest
  std::atomic<uint64_t> faults_;
  std::atomic<bool> looked_{false};
  std::atomic<FileState> state_{FileState::kDamaged};  // not known current before a look
  std::mutex looking_;
};

// The object of a handle of `table`, its files looked at first: opened again (`reopen()`) in
// its place when they were replaced; null when the handle is not valid, or the files were
// removed and do not open (yet). Damaged files are the caller's to refuse. `T` has
// `FileState state()` and `std::shared_ptr<T> reopen() const`.
template <typename T>
std::shared_ptr<T> FindCurrent(HandleTable<T>& table, uint32_t id) {
  std::shared_ptr<T> object = table.find(id);
  if (!object || object->state() != FileState::kReplaced) return object;
  std::shared_ptr<T> reopened = object->reopen();
  if (!reopened) return nullptr;
  // Operations still working through the old files end with them; the next ones find these,
  // looked at once so that their state is known.
  std::shared_ptr<T> current = table.replace(id, object, std::move(reopened));
  if (current) current->state();
  return current;
}

}  // namespace sitedb
