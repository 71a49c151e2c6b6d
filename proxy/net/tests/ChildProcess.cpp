/*
 * Runs a program in a process group of its own, with its output in files, and ends that whole
 * group on stop or destruction. wait and running look at the ended child without reaping it, so
 * its pid cannot be reused while stop still signals the group; stop alone reaps it. After a failed
 * start pid_ is -1 and these calls do nothing.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "GroupGuard.h"

extern char** environ;

// Tries the PATH folders first and then the system ones, which a user's PATH may lack. Empty when
// nothing executable is found.
std::string ChildProcess::find(const std::string& program) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  std::istringstream folders(path + ":/usr/sbin:/usr/bin:/sbin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string candidate = folder + "/" + program;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& output,
                           const std::filesystem::path& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // argv[0] must be a path, as posix_spawn does not search PATH.
  if (posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), environ) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ > 0) guard_ = std::make_unique<jv::test::GroupGuard>(pid_);
}

ChildProcess::~ChildProcess() {
  stop();
}

void ChildProcess::keepStatus(const siginfo_t& info) {
  ended_ = true;
  // Follows the shell's convention: exit code 3 stays 3, an end by SIGTERM (15) becomes 143.
  status_ = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

int ChildProcess::wait() {
  siginfo_t info{};
  if (pid_ > 0 && !ended_) {
    while (waitid(P_PID, pid_, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    keepStatus(info);
  }
  return status_;
}

bool ChildProcess::running() {
  if (pid_ <= 0 || ended_) return false;
  siginfo_t info{};
  // With WNOHANG, a zero si_pid in the cleared info means that the child has not ended.
  if (waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0) {
    return true;
  }
  keepStatus(info);
  return false;
}

void ChildProcess::stop() {
  if (pid_ <= 0) return;
  if (running()) {
    kill(-pid_, SIGTERM);
    // Allows up to 500 x 10 ms, about five seconds, for an orderly end.
    for (int i = 0; i < 500 && running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Sent even when the child has ended, to reach processes it left behind in its group.
  kill(-pid_, SIGKILL);
  wait();
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  guard_.reset();
  pid_ = -1;
}
