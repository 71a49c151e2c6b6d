// Watching the whole process tree of a started program, for launcher threads.
//
// run() starts the program and blocks the calling thread until the last process of its tree
// has ended, reporting each step through the callback on that same thread; a launcher thread
// forwards the reports to the GUI thread.
//
// Traced (the default): the program runs under ptrace, which follows every fork, vfork,
// clone and exec. Each process is reported when it is created and when it ends; threads are
// followed but not reported; every signal goes on to its process, stops included, except a
// trap the program raises itself (a breakpoint, or SIGTRAP to itself), which is taken as
// handled as a debugger would.
// Reaped (when the system refuses ptrace, or when asked): a helper process, made child
// subreaper, starts the program and waits for everything left to it. The program is reported
// created; the ends reported are those the helper reaps: the program's own and those of the
// orphans it adopts (a process whose parent waits for it is not seen).
// Either way the last report is TreeEnded, once nothing of the tree is left.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

#include "ProcessLauncher.h"

namespace jv {

struct ProcessEvent {
  enum class Kind { Created, Ended, TreeEnded };
  Kind kind = Kind::TreeEnded;
  pid_t pid = 0;   // the process, for Created and Ended
  int status = 0;  // for Ended: the wait status (WIFEXITED, WEXITSTATUS, ...)
};

class ProcessWatcher {
 public:
  enum class Method { Traced, Reaped };
  using Report = std::function<void(const ProcessEvent&)>;

  struct Result {
    Method method = Method::Traced;        // how the tree was watched
    std::optional<LaunchFailure> failure;  // set when the program did not start (no reports)
  };

  // `method` Traced falls back to Reaped when the system refuses ptrace; Reaped forces it.
  explicit ProcessWatcher(Method method = Method::Traced) : method_(method) {}

  Result run(const LaunchCommand& command, const Report& report) const;

 private:
  Method method_;
};

}  // namespace jv
