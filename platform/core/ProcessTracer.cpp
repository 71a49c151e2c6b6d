#include "ProcessTracer.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ChildPipe.h"

namespace jv {
namespace {

constexpr long kOptions = PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE |
                          PTRACE_O_TRACEEXEC | PTRACE_O_TRACEEXIT;

bool isStopSignal(int sig) {
  return sig == SIGSTOP || sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU;
}

// The thread group of a task; the task itself when /proc cannot tell.
pid_t threadGroupOf(pid_t tid) {
  std::ifstream status("/proc/" + std::to_string(tid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Tgid:", 0) == 0) {
      return static_cast<pid_t>(std::strtol(line.c_str() + 5, nullptr, 10));
    }
  }
  return tid;
}

// The new task of a fork, vfork or clone event, the former id of an exec event; 0 if none.
pid_t eventMessage(pid_t pid) {
  unsigned long message = 0;
  if (::ptrace(PTRACE_GETEVENTMSG, pid, nullptr, &message) != 0) return 0;
  return static_cast<pid_t>(message);
}

// A breakpoint the program runs into, or a SIGTRAP it sends itself, is the program talking
// to a debugger: the watcher takes it as handled, so the program goes on. A trap that
// someone else sends is a signal like any other.
bool isOwnTrap(pid_t pid) {
  siginfo_t info{};
  if (::ptrace(PTRACE_GETSIGINFO, pid, nullptr, &info) != 0) return false;
  if (info.si_code == SI_KERNEL || info.si_code == TRAP_BRKPT) return true;
  return info.si_code <= 0 && threadGroupOf(info.si_pid) == threadGroupOf(pid);
}

}  // namespace

bool ProcessTracer::run(const ProcessLauncher& launcher) {
  ChildPipe errors, go;
  if (!errors.valid() || !go.valid()) {
    failure_ = LaunchFailure{LaunchFailure::Step::System, errno};
    return true;
  }
  pid_t pid = ProcessLauncher::forkChild();
  if (pid < 0) {
    failure_ = LaunchFailure{LaunchFailure::Step::System, errno};
    return true;
  }
  if (pid == 0) {
    go.closeWrite();  // so that the parent calling the start off ends the wait
    launcher.execInChild(errors.writeFd(), go.readFd());
  }
  errors.closeWrite();
  go.closeRead();
  // The child waits for the go byte, so it is traced from its first instruction of the
  // program on and no fork can escape.
  if (::ptrace(PTRACE_SEIZE, pid, nullptr, kOptions) != 0) {
    go.closeWrite();
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return false;
  }
  const char byte = 1;
  ChildPipe::writeRecord(go.writeFd(), &byte, 1);
  go.closeWrite();
  program_ = pid;
  errorFd_ = errors.readFd();
  processes_.insert(pid);
  // Stops of the child are served while its start is still open: a signal may reach it
  // before its exec.
  follow();
  settleStart(false);
  report(ProcessEvent::Kind::TreeEnded, 0);
  return true;
}

void ProcessTracer::settleStart(bool execed) {
  if (started_) return;
  started_ = true;
  // At the exec event the program's copy of the pipe is closed already; at the end of the
  // child its record is there or the pipe is closed: the read never waits.
  failure_ = ProcessLauncher::awaitExec(errorFd_);
  if (!failure_ && !execed) failure_ = LaunchFailure{LaunchFailure::Step::System, EINTR};
  report(ProcessEvent::Kind::Created, program_);
}

void ProcessTracer::follow() {
  while (!processes_.empty()) {
    int status = 0;
    // __WNOTHREAD: the tracees of other launcher threads are theirs to wait for.
    pid_t pid = ::waitpid(-1, &status, __WALL | __WNOTHREAD);
    if (pid < 0) {
      if (errno == EINTR) continue;
      return;  // nothing left to wait for
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      ended(pid, status);
    } else if (WIFSTOPPED(status)) {
      handleStop(pid, status);
    }
  }
}

void ProcessTracer::handleStop(pid_t pid, int status) {
  // A new task may stop before its parent's fork event is seen.
  adoptTask(pid);
  int signal = WSTOPSIG(status);
  int deliver = 0;
  switch (status >> 16) {
    case PTRACE_EVENT_FORK:
    case PTRACE_EVENT_VFORK:
      adoptProcess(eventMessage(pid));
      break;
    case PTRACE_EVENT_CLONE:
      adoptTask(eventMessage(pid));
      break;
    case PTRACE_EVENT_EXEC:
      if (pid == program_) settleStart(true);
      // A thread other than the leader that execs takes the leader's id; its own id is gone.
      if (pid_t former = eventMessage(pid); former != pid) threads_.erase(former);
      break;
    case PTRACE_EVENT_STOP:
      if (isStopSignal(signal)) {
        // A group stop: the process stays stopped until SIGCONT, as it would untraced.
        ::ptrace(PTRACE_LISTEN, pid, nullptr, nullptr);
        return;
      }
      break;  // the first stop of a new task, or the end of a group stop
    case 0:
      // A signal on its way to the process goes on, except the program's own trap.
      if (signal != SIGTRAP || !isOwnTrap(pid)) deliver = signal;
      break;
    default:
      break;  // PTRACE_EVENT_EXIT: the end is reported when the process is gone
  }
  ::ptrace(PTRACE_CONT, pid, nullptr, deliver);
}

void ProcessTracer::adoptProcess(pid_t pid) {
  if (pid > 0 && processes_.insert(pid).second) report(ProcessEvent::Kind::Created, pid);
}

void ProcessTracer::adoptTask(pid_t tid) {
  if (tid <= 0 || processes_.count(tid) || threads_.count(tid)) return;
  if (threadGroupOf(tid) == tid) {
    adoptProcess(tid);
  } else {
    threads_.insert(tid);
  }
}

void ProcessTracer::ended(pid_t pid, int status) {
  if (pid == program_) settleStart(false);
  if (processes_.erase(pid)) {
    report(ProcessEvent::Kind::Ended, pid, status);
  } else {
    threads_.erase(pid);
  }
}

void ProcessTracer::report(ProcessEvent::Kind kind, pid_t pid, int status) {
  // A child that could not run the program is followed to its end without a word.
  if (started_ && !failure_) report_(ProcessEvent{kind, pid, status});
}

}  // namespace jv
