// The one way a user's file is replaced: the new bytes go to a temporary file in the same
// folder, reach the disk, take the old file's place in one rename, and the rename reaches the
// disk with the folder. A reader or a crash sees the old file or the new one, never a mix, and
// a writer that dies leaves no temporary file behind (where the file system has unnamed files).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "ScopedFd.h"

namespace jv {

// Replaces `file` with `data`. An existing file keeps its permissions; a new one gets `mode`
// (less the umask). Through a symbolic link (one whose file does not exist yet too) the file it
// points to is replaced, not the link.
// On failure it returns false with errno set, and the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         mode_t mode = 0666);

// An exclusive flock on "<file>.lock" beside the file that `file` stands for (through its links,
// so writers given different paths to one file share the lock), held for a read-modify-write
// cycle so that writers in several processes take turns and none loses another's change. Test
// held() before writing.
class AtomicFileLock {
 public:
  explicit AtomicFileLock(const std::filesystem::path& file);
  bool held() const { return held_; }

 private:
  ScopedFd fd_;
  bool held_ = false;
};

}  // namespace jv
