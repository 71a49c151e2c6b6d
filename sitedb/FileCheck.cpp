/*
 * Tells whether a set of open files can still be used, has been replaced under its paths, or is
 * damaged. Change counters are summed into a stamp, and the files are examined only when the stamp
 * differs from the one of the last look or that look found damage. quiet() is the cheap question
 * that touches no file; state() does the looking, one thread at a time.
 */
#include "FileCheck.h"

#include <cstdio>

#include "MappingGuard.h"

namespace sitedb {

FileCheck::FileCheck(std::string folder)
    : folder_(std::move(folder)),
      watched_(FolderWatch::instance().folder(folder_)),
      changes_(ChangeCount::ofDataRoot()) {
  const Stamp stamp = now();
  content_ = stamp.content;
  names_ = stamp.names;
  faults_ = MappingGuard::faults();
}

// Each half adds up separate counters, so a change in either source moves the sum: 3 watched
// changes and 2 removals give 5, and one more removal gives 6.
FileCheck::Stamp FileCheck::now() const {
  const FolderWatch::Changes watched = FolderWatch::instance().changes(watched_);
  return {watched.names + changes_.removals(), watched.content + MappingGuard::faults()};
}

bool FileCheck::quiet() const {
  // Without a working count, equal stamps would prove nothing, so the answer is no.
  if (!FolderWatch::instance().counting(watched_)) return false;
  const FolderWatch::Changes watched = watched_.changes();
  return looked_.load(std::memory_order_acquire) &&
         state_.load(std::memory_order_acquire) == FileState::kCurrent &&
         names_.load(std::memory_order_acquire) == watched.names + changes_.removals() &&
         content_.load(std::memory_order_acquire) == watched.content + MappingGuard::faults();
}

FileState FileCheck::state(std::initializer_list<const DbFile*> files,
                           const std::function<bool()>& whole) {
  const uint64_t faults = MappingGuard::faults();
  const Stamp stamp = now();
  // Damaged files are looked at every time, so they are used again as soon as they are whole.
  auto seen = [&] {
    return names_.load(std::memory_order_acquire) == stamp.names &&
           content_.load(std::memory_order_acquire) == stamp.content &&
           looked_.load(std::memory_order_acquire) &&
           state_.load(std::memory_order_acquire) != FileState::kDamaged;
  };
  if (seen()) return state_.load(std::memory_order_acquire);
  std::lock_guard<std::mutex> lock(looking_);
  // A thread that waited here may find the look already done for its stamp.
  if (seen()) return state_.load(std::memory_order_acquire);

  const FileState before = state_.load(std::memory_order_relaxed);
  FileState found = FileState::kCurrent;
  // A replaced result is examined again even under an unchanged stamp of names, so it does not
  // outlive its cause.
  if (names_.load(std::memory_order_relaxed) != stamp.names || before == FileState::kReplaced) {
    for (const DbFile* file : files) {
      if (!file->stillNamed()) found = FileState::kReplaced;
    }
  }
  if (found != FileState::kReplaced) {
    // DbFile may already have refreshed its length after a fault, and refresh() would then report
    // no shrinking; the fault count still shows it.
    bool shorter = faults_.load(std::memory_order_relaxed) != faults;
    // The |= does not stop early, so every file gets its length refreshed.
    for (const DbFile* file : files) shorter |= file->refresh();
    if (shorter || before != FileState::kCurrent) {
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
  // The stamps are stored last, so a thread whose seen() matches them also gets this result. They
  // were taken before the look, so a change counted during it brings another look.
  state_.store(found, std::memory_order_release);
  looked_.store(true, std::memory_order_release);
  faults_.store(faults, std::memory_order_relaxed);
  content_.store(stamp.content, std::memory_order_release);
  names_.store(stamp.names, std::memory_order_release);
  return found;
}

}  // namespace sitedb
