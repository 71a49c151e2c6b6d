// A child process made with fork() that runs one function and reports single bytes to the
// test through a pipe. A child still running when the object goes is killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace sitedb::test {

class ForkedChild {
 public:
  // `body` gets a function that sends one byte to the parent; its result is the exit code.
  explicit ForkedChild(const std::function<int(const std::function<void(char)>&)>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t test = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Never outlive the test, whose end would otherwise leave it waiting for ever.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != test) ::_exit(1);
      ::close(fds[0]);
      int out = fds[1];
      int code = body([out](char c) { (void)!::write(out, &c, 1); });
      ::_exit(code);
    }
    ::close(fds[1]);
    from_ = fds[0];
  }
  ~ForkedChild() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) ::close(from_);
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  bool started() const { return pid_ > 0; }

  // The next byte the child sent within `ms` milliseconds, or -1.
  int nextByte(int ms) {
    pollfd p{from_, POLLIN, 0};
    char c;
    if (::poll(&p, 1, ms) != 1 || ::read(from_, &c, 1) != 1) return -1;
    return c;
  }

  // The child's exit code once it ends within `ms` milliseconds; -1 when it did not (it is
  // killed then) or did not exit normally.
  int exitCode(int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void killNow() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    reaped_ = true;
  }

 private:
  pid_t pid_ = -1;
  int from_ = -1;
  bool reaped_ = false;
};

}  // namespace sitedb::test
