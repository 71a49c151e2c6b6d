// The changes that the processes of one data root make to its databases, counted in a block
// of memory they share (<run>/SitedbChanges.block), so that a reader learns of them without a
// system call:
// - writes: raised to an odd count as a writer takes the write lock and to an even one as it
//   gives it back. A reader that read without the lock and finds the count even, and where it
//   was when it started, knows that no change overlapped its reading. A writer that died inside
//   leaves the count odd until the next process that holds the lock makes it even again.
// - removals: raised once the library has removed database files (a database deleted, as the
//   desk's rebuild does, or a user's file), so that the handles of every process look at their
//   paths again at their next operation, and never decide from a removed file.
//
// When the block cannot be made (the run folder is not writable) the counts are this
// process's own and `shared()` is false: other processes' changes are then not counted here.
#pragma once

#include <cstdint>
#include <memory>

#include "NamedObjectFile.h"

namespace sitedb {

class ChangeCount {
 public:
  // The counts of the current data root, opened at its first use by this process.
  static ChangeCount& ofDataRoot();

  ChangeCount(const ChangeCount&) = delete;
  ChangeCount& operator=(const ChangeCount&) = delete;

  bool shared() const { return file_ != nullptr; }

  uint64_t writes() const;
  static bool writing(uint64_t writes) { return (writes & 1) != 0; }
  // After reads made without the lock since `writes()` said `before`: whether no write began
  // meanwhile, so what they read was whole.
  bool unchangedSince(uint64_t before) const;
  // Under the write lock.
  void beginWrite();
  void endWrite();
  // By a process that holds the lock between processes while no writer of its own is inside:
  // a count still odd was left by a writer that died.
  void settleWrites();

  uint64_t removals() const;
  void noteRemoval();

 private:
  ChangeCount();

  std::unique_ptr<jv::NamedObjectFile> file_;
  uint64_t* counts_;  // writes, removals
  uint64_t local_[2] = {0, 0};
};

}  // namespace sitedb
