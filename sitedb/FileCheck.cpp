#include "FileCheck.h"

#include <cstdio>

namespace sitedb {

FileCheck::FileCheck(std::string folder)
    : folder_(std::move(folder)), watched_(FolderWatch::instance().folder(folder_)) {
  const FolderWatch::Changes now = watched_.changes();
  content_ = now.content;
  names_ = now.names;
}

FileState FileCheck::state(std::initializer_list<const DbFile*> files,
                           const std::function<bool()>& whole) {
  const FolderWatch::Changes now = FolderWatch::instance().changes(watched_);
  auto seen = [&] {
    return names_.load(std::memory_order_acquire) == now.names &&
           content_.load(std::memory_order_acquire) == now.content &&
           looked_.load(std::memory_order_acquire);
  };
  if (seen()) return state_.load(std::memory_order_acquire);
  std::lock_guard<std::mutex> lock(looking_);
  if (seen()) return state_.load(std::memory_order_acquire);

  const FileState before = state_.load(std::memory_order_relaxed);
  FileState found = FileState::kCurrent;
  bool lengthsChanged = false;
  if (names_.load(std::memory_order_relaxed) != now.names || before == FileState::kReplaced) {
    for (const DbFile* file : files) {
      if (!file->stillNamed()) found = FileState::kReplaced;
    }
  }
  if (found != FileState::kReplaced) {
    for (const DbFile* file : files) lengthsChanged |= file->refresh();
    if (lengthsChanged || before != FileState::kCurrent) {
      found = whole() ? FileState::kCurrent : FileState::kDamaged;
    }
  }
  // Said once when it starts and once when it ends; before the first look none is known.
  const bool wasDamaged = looked_.load(std::memory_order_relaxed) && before == FileState::kDamaged;
  if ((found == FileState::kDamaged) != wasDamaged) {
    std::fprintf(stderr,
                 found == FileState::kDamaged
                     ? "sitedb: a file in %s is shorter than its header says; no lookup is "
                       "answered from it until it is whole again\n"
                     : "sitedb: the files in %s are whole again\n",
                 folder_.c_str());
  }
  state_.store(found, std::memory_order_release);
  looked_.store(true, std::memory_order_release);
  content_.store(now.content, std::memory_order_release);
  names_.store(now.names, std::memory_order_release);
  return found;
}

}  // namespace sitedb
