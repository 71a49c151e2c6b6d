/*
 * Does the preparation of a start before fork() and leaves the child a short run of system calls.
 * The constructor resolves the program and builds the argv pointers, or records a failure that
 * startDetached() hands back without forking. startDetached() forks twice and reads two pipes: one
 * brings the pid from the middle process, the other a LaunchFailure from the program's process, or
 * end of file once exec has closed it. A caller that forks for itself uses forkChild(), then
 * execInChild() in the child and awaitExec() in the parent.
 */
#include "ProcessLauncher.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "ChildPipe.h"
#include "DataRoot.h"
#include "StartEnvironment.h"

namespace jv {
namespace {

static_assert(std::is_trivially_copyable_v<LaunchFailure>);

[[noreturn]] void failInChild(int errorFd, LaunchFailure::Step step) noexcept {
  // Takes errno before the write to the pipe can change it.
  LaunchFailure failure{step, errno};
  ChildPipe::writeRecord(errorFd, &failure, sizeof failure);
  ::_exit(127);
}

}  // namespace

bool isExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = (path && *path) ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    // An empty entry would mean the current folder, so it is skipped too: of "bin::/usr/bin" only
    // /usr/bin is searched.
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate = std::string(dir) + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
  }
  return {};
}

ProcessLauncher::ProcessLauncher(const LaunchCommand& command)
    : workingDir_(command.workingDir.string()), argv_(command.argv) {
  if (argv_.empty() || argv_.front().empty()) {
    failure_ = LaunchFailure{LaunchFailure::Step::Program, ENOENT};
    return;
  }
  const std::string& name = argv_.front();
  if (name.find('/') == std::string::npos) {
    program_ = findInPath(name);
    if (program_.empty()) failure_ = LaunchFailure{LaunchFailure::Step::Program, ENOENT};
  } else {
    // A relative path names a file of the caller's folder, not of the program's.
    std::error_code ec;
    program_ = std::filesystem::absolute(name, ec).string();
    if (ec) program_ = name;
  }
  // These pointers stay good because argv_ is not changed afterwards and the object cannot be
  // copied.
  for (std::string& arg : argv_) argvPointers_.push_back(arg.data());
  argvPointers_.push_back(nullptr);
}

pid_t ProcessLauncher::forkChild() {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  pid_t pid = ::fork();
  if (pid != 0) {
    // Restoring the mask must not hide fork()'s errno from the caller. The child skips this branch
    // and keeps every signal blocked until resetSignals().
    int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = forkError;
  }
  return pid;
}

void ProcessLauncher::resetSignals() noexcept {
  struct sigaction defaults = {};
  defaults.sa_handler = SIG_DFL;
  // SIGKILL and SIGSTOP refuse a new action, so the result is ignored.
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void ProcessLauncher::execInChild(int errorFd, int goFd) const noexcept {
  resetSignals();
  // Descriptors opened without O_CLOEXEC by any library of the caller stay with the caller.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  if (goFd >= 0) {
    // End of file comes only when every copy of the write end is closed, the child's own included.
    char go;
    ssize_t n;
    do {
      n = ::read(goFd, &go, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1) ::_exit(127);
  }
  if (!workingDir_.empty() && ::chdir(workingDir_.c_str()) != 0) {
    failInChild(errorFd, LaunchFailure::Step::WorkingDir);
  }
  // The program gets the umask we were started with, not the one that keeps our files private.
  if (const int mask = StartingUmask(); mask >= 0) ::umask(mode_t(mask));
  ::execve(program_.c_str(), argvPointers_.data(), StartEnvironment::current());
  failInChild(errorFd, LaunchFailure::Step::Exec);
}

std::optional<LaunchFailure> ProcessLauncher::awaitExec(int errorFd) {
  LaunchFailure failure;
  if (ChildPipe::readRecord(errorFd, &failure, sizeof failure)) return failure;
  return std::nullopt;
}

pid_t ProcessLauncher::startDetached(LaunchFailure& failure) const {
  if (failure_) {
    failure = *failure_;
    return -1;
  }
  ChildPipe errors, pids;
  if (!errors.valid() || !pids.valid()) {
    failure = {LaunchFailure::Step::System, errno};
    return -1;
  }
  pid_t middle = forkChild();
  if (middle < 0) {
    failure = {LaunchFailure::Step::System, errno};
    return -1;
  }
  if (middle == 0) {
    // The middle process only forks the program and tells its pid (or -errno), then ends so
    // that the program is handed to init and nobody has to wait for it.
    pid_t program = ::fork();
    if (program == 0) execInChild(errors.writeFd());
    // A negative number carries the error: a fork() failing with EAGAIN (11 on Linux) sends -11,
    // which the parent turns back into 11.
    int told = program > 0 ? program : -errno;
    ChildPipe::writeRecord(pids.writeFd(), &told, sizeof told);
    ::_exit(0);
  }
  // While the parent held a write end, its reads could never meet end of file, and a successful
  // start would block in awaitExec().
  errors.closeWrite();
  pids.closeWrite();
  int told = 0;
  bool gotPid = ChildPipe::readRecord(pids.readFd(), &told, sizeof told);
  // The middle process exits right after its record, so this wait is short and leaves no zombie.
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (!gotPid || told < 0) {
    failure = {LaunchFailure::Step::System, gotPid ? -told : EIO};
    return -1;
  }
  if (auto failed = awaitExec(errors.readFd())) {
    failure = *failed;
    return -1;
  }
  return told;
}

}  // namespace jv
