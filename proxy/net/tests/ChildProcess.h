// A program a test starts: in a process group of its own, its output in a file, never a shell.
// The destructor ends the group if it still runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class ChildProcess {
 public:
  // The program's path in PATH or the system folders; empty when it is not installed.
  static std::string find(const std::string& program);

  // Starts argv; standard output to `output`, standard error to `errors`.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output,
               const std::filesystem::path& errors);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the program's end: its exit code, or 128 + the signal that ended it.
  int wait();
  bool running();
  // Sends SIGTERM to the group, then SIGKILL when it has not ended after a few seconds.
  void stop();

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};
