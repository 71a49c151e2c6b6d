// The traced way of ProcessWatcher: follows a program's tree with ptrace from the thread
// that started it (ptrace binds the tracees to that thread).
#pragma once

#include <sys/types.h>

#include <optional>
#include <set>

#include "ProcessLauncher.h"
#include "ProcessWatcher.h"

namespace jv {

class ProcessTracer {
 public:
  explicit ProcessTracer(const ProcessWatcher::Report& report) : report_(report) {}

  // Starts the program traced and follows its tree to the end. False, with nothing started,
  // when the system refuses to trace.
  bool run(const ProcessLauncher& launcher);
  const std::optional<LaunchFailure>& failure() const { return failure_; }

 private:
  // Tells, once, whether the program runs (at its exec event, or at the end of the child).
  void settleStart(bool execed);
  void follow();
  void handleStop(pid_t pid, int status);
  void adoptProcess(pid_t pid);
  void adoptTask(pid_t tid);  // a process or a thread: /proc tells
  void ended(pid_t pid, int status);
  void report(ProcessEvent::Kind kind, pid_t pid, int status = 0);

  const ProcessWatcher::Report& report_;
  std::optional<LaunchFailure> failure_;
  pid_t program_ = 0;
  int errorFd_ = -1;
  bool started_ = false;       // settleStart() has run
  std::set<pid_t> processes_;  // living processes of the tree
  std::set<pid_t> threads_;    // their other threads
};

}  // namespace jv
