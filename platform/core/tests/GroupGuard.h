// Ends the process group of a program a test started when the test process itself ends first
// (a crash, the kill of a time-out), so that nothing of a failed run stays behind to answer
// the next one: a small process beside the group waits for the end of a pipe that only the
// test process holds open, then kills the group. Dismissed, it leaves without a word.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace jv::test {

class GroupGuard {
 public:
  explicit GroupGuard(pid_t group) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls: the test process may run other threads.
      ::dup2(ends[0], STDIN_FILENO);
      ::close_range(STDOUT_FILENO, ~0U, 0);  // other guards' pipe ends among them
      ::setpgid(0, 0);                       // out of reach of a kill of the test's group
      char byte;
      ssize_t got;
      while ((got = ::read(STDIN_FILENO, &byte, 1)) < 0 && errno == EINTR) {
      }
      if (got == 0) ::kill(-group, SIGKILL);
      ::_exit(0);
    }
    ::close(ends[0]);
    if (pid_ < 0) {
      ::close(ends[1]);
      return;
    }
    pipe_ = ends[1];
  }
  ~GroupGuard() { dismiss(); }
  GroupGuard(const GroupGuard&) = delete;
  GroupGuard& operator=(const GroupGuard&) = delete;

  // For when the owner has ended the group itself.
  void dismiss() {
    if (pid_ <= 0) return;
    char byte = 0;
    (void)!::write(pipe_, &byte, 1);
    ::close(pipe_);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
};

}  // namespace jv::test
