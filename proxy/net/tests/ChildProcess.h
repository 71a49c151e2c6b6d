// A program a test starts: in a process group of its own, its output in a file, never a shell.
// The group goes with the object, and with the test process should that end first: programs
// the program started (a proxy host a browser started, say) never outlive the test.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace jv::test {
class GroupGuard;
}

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
  // Sends SIGTERM to the group, SIGKILL when the program has not ended after a few seconds,
  // then SIGKILL to what is left of the group.
  void stop();
  pid_t pid() const { return pid_; }

 private:
  // Keeps the status of the ended program (`info` of a waitid). The program itself stays
  // unreaped until stop(), so that its pid, the group's id, goes to no other process meanwhile.
  void keepStatus(const siginfo_t& info);

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  std::unique_ptr<jv::test::GroupGuard> guard_;
};
