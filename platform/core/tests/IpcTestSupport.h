// What the cross-process tests share: a fixture with a data root of its own, and the helper
// program run as the other process.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Deadline.h"
#include "GroupGuard.h"
#include "ScopedFd.h"
#include "ScratchDir.h"

extern char** environ;

namespace jv::test {

using namespace std::chrono_literals;

// Each test works in a fresh data root, which the helpers it starts inherit.
class IpcTest : public ::testing::Test {
 protected:
  ScratchDir root_;
  ScopedEnv rootVariable_{"JOYVALE_ROOT", root_.path().string()};
};

// A helper program (by default jvplatform_ipc_helper) with its standard input and output on
// pipes, in a process group of its own. Killed and reaped when the object goes, if it still
// runs, and when the test process dies first.
class Helper {
 public:
  explicit Helper(const std::vector<std::string>& arguments)
      : Helper(std::string(JV_TEST_BIN_DIR) + "/jvplatform_ipc_helper", arguments) {}
  Helper(const std::string& program, const std::vector<std::string>& arguments) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
    output_.reset(pipeFds[0]);
    ScopedFd writeEnd(pipeFds[1]);
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
    ScopedFd readEnd(pipeFds[0]);
    input_.reset(pipeFds[1]);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, readEnd.get(), STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    if (::posix_spawn(&pid_, program.c_str(), &actions, &attributes, pointers.data(), environ) !=
        0) {
      pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0) {
      process_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
      guard_ = std::make_unique<GroupGuard>(pid_);
    }
  }
  ~Helper() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Readable once the helper has ended.
  int processFd() const { return process_.get(); }

  // The next line the helper prints (without its end), or "" when none comes within 10 s.
  std::string readLine() {
    Deadline deadline(10s);
    for (;;) {
      if (size_t end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      pollfd readable{output_.get(), POLLIN, 0};
      char buffer[256];
      ssize_t size = 0;
      if (::poll(&readable, 1, deadline.pollTimeout()) != 1 ||
          (size = ::read(output_.get(), buffer, sizeof buffer)) <= 0) {
        return "";
      }
      pending_.append(buffer, static_cast<size_t>(size));
    }
  }

  // Sends it one line on its standard input.
  bool writeLine(const std::string& line) {
    std::string text = line + "\n";
    return ::write(input_.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // Stops it (SIGSTOP) and returns once it is stopped: alive, but answering nothing.
  void stop() {
    ::kill(pid_, SIGSTOP);
    int status = 0;
    ::waitpid(pid_, &status, WUNTRACED);
  }

  // Its exit status once it has ended (128 + the signal that ended it), or -1 when it still
  // runs after 10 s. Once it has ended, what it held is released.
  int finish() {
    pollfd ended{process_.get(), POLLIN, 0};
    if (::poll(&ended, 1, 10000) != 1) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    guard_.reset();
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Kills it and waits until it has gone.
  void kill() {
    ::kill(pid_, SIGKILL);
    finish();
  }

 private:
  pid_t pid_ = -1;
  ScopedFd process_;
  std::unique_ptr<GroupGuard> guard_;
  ScopedFd input_;
  ScopedFd output_;
  std::string pending_;
};

// Lets processes of other users reach the sockets in <root>/run/<folder>: the folders on the
// way are opened for search, the folder itself (when `writable`, so they can serve there too)
// and the files in it for writing.
inline void letOtherUsersIn(const std::filesystem::path& root, const std::string& folder,
                            bool writable) {
  std::filesystem::path dir = root / "run" / folder;
  std::filesystem::create_directories(dir);
  ::chmod(root.c_str(), 0711);
  ::chmod((root / "run").c_str(), 0711);
  ::chmod(dir.c_str(), writable ? 0777 : 0711);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    ::chmod(entry.path().c_str(), 0666);
  }
}

constexpr uid_t kNobody = 65534;

// Forks a child that becomes the user nobody, runs `body` and exits with its result. Only for
// tests that run no other thread.
inline pid_t forkAsNobody(const std::function<int()>& body) {
  const pid_t test = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(100);
    }
    // Never outlive the test (set after the change of user, which clears it).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != test) ::_exit(100);
    ::_exit(body());
  }
  return pid;
}

// Waits up to 10 s for a forked child, running `meanwhile` between looks; its exit status,
// or -1 when it did not end.
inline int awaitChild(pid_t pid, const std::function<void()>& meanwhile = {}) {
  Deadline deadline(std::chrono::seconds(10));
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (deadline.pollTimeout() == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return -1;
    }
    if (meanwhile) {
      meanwhile();
    } else {
      ::poll(nullptr, 0, 10);
    }
  }
}

}  // namespace jv::test
