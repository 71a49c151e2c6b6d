// Starting programs: an argument vector, never a shell, in a chosen working folder.
//
// Everything the new process needs is laid out before fork(), so the child makes only
// async-signal-safe calls (the caller may have threads). In the child the signal mask is
// cleared, every handler is reset to its default and every descriptor above standard error
// is marked close-on-exec, so the program inherits nothing of ours but its standard streams;
// its environment is the one the caller was started with (StartEnvironment.h).
// A start that fails in the child (bad working folder, exec refused) is told to the parent
// through a close-on-exec pipe, so the caller learns why, as CreateProcess tells.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jv {

struct LaunchCommand {
  // argv[0] names the program: a path, or a bare name looked up in PATH.
  std::vector<std::string> argv;
  std::filesystem::path workingDir;  // empty: the caller's current folder
};

struct LaunchFailure {
  enum class Step : int {
    Program,     // no program named, or the name is not found in PATH
    WorkingDir,  // the working folder cannot be entered
    Exec,        // the system refused to run the program
    System,      // no pipe or process could be made
  };
  Step step = Step::System;
  int error = 0;  // errno
};

// Whether `path` is a regular file this process may execute.
bool isExecutableFile(const std::string& path);

// The program file a bare name starts: the first executable file of that name in an absolute
// entry of PATH (relative entries are skipped, so a bare name never runs a file of the current
// folder); empty when there is none.
std::string findInPath(const std::string& name);

class ProcessLauncher {
 public:
  explicit ProcessLauncher(const LaunchCommand& command);
  // Holds pointers into its own strings for the child's argv.
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  // Set when the command cannot be started at all (empty argv, program not found).
  const std::optional<LaunchFailure>& failure() const { return failure_; }

  // Starts the program with nobody waiting for it (it is handed to init or the nearest
  // subreaper by a double fork). Returns its pid, or -1 with the reason in `failure`.
  pid_t startDetached(LaunchFailure& failure) const;

  // For watchers, which fork for themselves.

  // fork() with every signal blocked around it, so that no handler of the caller runs in the
  // child before it resets them.
  static pid_t forkChild();
  // Child side: every handler back to its default, then the signal mask cleared.
  static void resetSignals() noexcept;

  // To be called in a child from forkChild(): waits for one byte on `goFd` when it is not -1
  // (the parent closes it without writing to call the start off), then enters the working
  // folder and runs the program. On failure writes the reason to `errorFd` and exits with
  // status 127. Never returns.
  [[noreturn]] void execInChild(int errorFd, int goFd = -1) const noexcept;

  // Parent side of execInChild(): blocks until the child has run its program (no value) or
  // failed (the reason). The write end must be closed in the parent first.
  static std::optional<LaunchFailure> awaitExec(int errorFd);

 private:
  std::optional<LaunchFailure> failure_;
  std::string program_;  // the file to execute
  std::string workingDir_;
  std::vector<std::string> argv_;
  std::vector<char*> argvPointers_;
};

}  // namespace jv
