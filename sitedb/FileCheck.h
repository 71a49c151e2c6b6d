// What the open files of one handle were found to be when their folder last changed. The
// files are looked at again only after FolderWatch saw a change in the folder, so an
// operation on a handle whose folder is quiet costs one read that finds nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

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
  // Takes the folder's changes as of now: made before the files open, so a change made
  // while they open is looked at.
  explicit FileCheck(std::string folder);

  // The state of `files` (all in the folder). At the first question, and when the folder
  // changed since the last look, they are looked at again: replaced when a path no longer
  // names its file; else their lengths are read afresh, and when one changed (or they were
  // not known current) `whole()` says whether they are current or damaged. One thread looks
  // while the others wait for it.
  FileState state(std::initializer_list<const DbFile*> files, const std::function<bool()>& whole);
  // The state the last look found.
  FileState last() const { return state_.load(std::memory_order_acquire); }

  const std::string& folder() const { return folder_; }

 private:
  const std::string folder_;
  FolderWatch::Folder& watched_;
  std::atomic<uint64_t> content_;
  std::atomic<uint64_t> names_;  // stored last: a reader that sees it sees the rest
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
  // Operations still working through the old files end with them; the next ones find these.
  return table.replace(id, object, std::move(reopened));
}

}  // namespace sitedb
