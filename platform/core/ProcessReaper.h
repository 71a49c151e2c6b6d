// The reaped way of ProcessWatcher, for when ptrace is refused: a helper process made child
// subreaper starts the program, waits for every process left to it and tells each end
// through a pipe. The subreaper is a process of its own because the attribute belongs to a
// whole process: set on the caller, it would hand it the orphans of every program it starts.
#pragma once

#include <optional>

#include "ProcessLauncher.h"
#include "ProcessWatcher.h"

namespace jv {

class ProcessReaper {
 public:
  explicit ProcessReaper(const ProcessWatcher::Report& report) : report_(report) {}

  // Starts the program and reports until the helper has nothing left to wait for.
  void run(const ProcessLauncher& launcher);
  const std::optional<LaunchFailure>& failure() const { return failure_; }

 private:
  const ProcessWatcher::Report& report_;
  std::optional<LaunchFailure> failure_;
};

}  // namespace jv
