// A named counting semaphore shared by the processes of one data root, with an initial and a
// maximum count.
//
// It stands on a System V semaphore set whose key is kept in <run>/<name>.sem (a named
// object file). Counts are taken with undo: when a process dies, the counts it still holds
// come back. A release by a process that holds no count (a producer's post) stays after it.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Deadline.h"
#include "NamedObjectFile.h"

namespace jv {

class NamedSemaphore {
 public:
  // Opens the semaphore, creating it with `initial` free counts of `maximum` when no live
  // process has it; an existing one keeps its counts. Throws std::invalid_argument unless
  // 0 <= initial <= maximum, 1 <= maximum <= 32767; std::system_error when the system refuses.
  NamedSemaphore(const std::string& name, int initial, int maximum);
  NamedSemaphore(const NamedSemaphore&) = delete;
  NamedSemaphore& operator=(const NamedSemaphore&) = delete;

  // Whether this handle made the semaphore (no live process had it).
  bool created() const { return file_->created(); }

  // Takes one count, waiting up to `timeout`; false when none came in time.
  bool wait(std::chrono::milliseconds timeout = kWaitForever);
  // Gives one count back. The count before the release, or nothing when the semaphore is at
  // its maximum already (nothing changes then).
  std::optional<int> release();
  // The free counts now, for a watcher that takes none; nothing when the system refuses.
  std::optional<int> value() const;

 private:
  int id_ = -1;  // of the System V set
  std::unique_ptr<NamedObjectFile> file_;
  std::atomic<int> held_{0};  // counts this handle took and has not given back
};

}  // namespace jv
