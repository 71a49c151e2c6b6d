#include "ProcessReaper.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "ChildPipe.h"

namespace jv {
namespace {

// What the helper tells: first the program's pid (or -errno when it could not fork), then
// one record per process it reaped.
struct Record {
  enum Kind : int { Started, Ended } kind;
  pid_t pid;
  int status;
};

// The helper's whole life. Only async-signal-safe calls: it is a fork of a threaded caller.
[[noreturn]] void helperMain(const ProcessLauncher& launcher, ChildPipe& errors,
                             ChildPipe& records) {
  // Without a reader of its own, a caller that is gone makes writes fail instead of filling
  // the pipe and blocking the reaping.
  errors.closeRead();
  records.closeRead();
  ProcessLauncher::resetSignals();
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);  // nor end it
  ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
  pid_t program = ProcessLauncher::forkChild();
  if (program == 0) launcher.execInChild(errors.writeFd());
  errors.closeWrite();
  Record started{Record::Started, program > 0 ? program : -errno, 0};
  ChildPipe::writeRecord(records.writeFd(), &started, sizeof started);
  for (;;) {
    int status = 0;
    pid_t pid = ::waitpid(-1, &status, __WALL);
    if (pid > 0) {
      Record ended{Record::Ended, pid, status};
      ChildPipe::writeRecord(records.writeFd(), &ended, sizeof ended);
    } else if (errno != EINTR) {
      ::_exit(0);  // no child left: the tree has ended
    }
  }
}

}  // namespace

void ProcessReaper::run(const ProcessLauncher& launcher) {
  ChildPipe errors, records;
  if (!errors.valid() || !records.valid()) {
    failure_ = LaunchFailure{LaunchFailure::Step::System, errno};
    return;
  }
  pid_t helper = ProcessLauncher::forkChild();
  if (helper < 0) {
    failure_ = LaunchFailure{LaunchFailure::Step::System, errno};
    return;
  }
  if (helper == 0) helperMain(launcher, errors, records);
  errors.closeWrite();
  records.closeWrite();

  Record record{Record::Started, 0, 0};
  bool told = ChildPipe::readRecord(records.readFd(), &record, sizeof record);
  if (!told || record.pid <= 0) {
    failure_ = LaunchFailure{LaunchFailure::Step::System, told ? -record.pid : EIO};
  } else {
    failure_ = ProcessLauncher::awaitExec(errors.readFd());
  }
  if (!failure_) report_(ProcessEvent{ProcessEvent::Kind::Created, record.pid, 0});
  while (ChildPipe::readRecord(records.readFd(), &record, sizeof record)) {
    if (!failure_) report_(ProcessEvent{ProcessEvent::Kind::Ended, record.pid, record.status});
  }
  while (::waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (!failure_) report_(ProcessEvent{ProcessEvent::Kind::TreeEnded, 0, 0});
}

}  // namespace jv
