/*
 * Runs a launch on a detached thread and turns the process watcher's events into posts to the
 * dispatcher. StartWatchedLaunch gives the thread its own copy of the request, so the caller's may
 * go at once; the dispatcher is passed as a plain pointer and must outlive the thread. A failure
 * found once the thread runs is not in the return value: it reaches the dispatcher as a message.
 */
#include "StartWatchedLaunch.h"

#include <cerrno>
#include <ctime>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include "CLaunchDispatcher.h"
#include "DeskStrings.h"

namespace {

void RunLauncher(const WatchedLaunch& launch, CLaunchDispatcher* dispatcher) {
  // Taken once, so that every report of this launch carries the same start time.
  const std::time_t startTime = std::time(nullptr);
  int created = 0;
  std::set<pid_t> reported;
  auto post = [&](LaunchReport::Kind kind, pid_t pid) {
    dispatcher->Post({kind, pid, launch.fileName, launch.title, startTime});
  };
  // Only the ends of reported processes are reported: under the subreaper, whose one created
  // process is the program, the orphans it adopts stay unreported whatever the limit.
  const jv::ProcessWatcher::Report report = [&](const jv::ProcessEvent& event) {
    if (event.kind == jv::ProcessEvent::Kind::Created) {
      ++created;
      // The limit counts processes in order of creation, not those still alive: with a limit of 2,
      // the third goes unreported even if the first has ended.
      if (created <= launch.limit || launch.limit == 0) {
        reported.insert(event.pid);
        post(LaunchReport::Kind::ProcessCreated, event.pid);
      }
    } else if (event.kind == jv::ProcessEvent::Kind::Ended && reported.erase(event.pid) > 0) {
      // The erase in the condition also forgets the pid, so one that the system reuses is not
      // taken for the old process.
      post(LaunchReport::Kind::ProcessTerminated, event.pid);
      post(LaunchReport::Kind::ReallyDied, event.pid);
    }
  };
  const jv::ProcessWatcher::Result result =
      jv::ProcessWatcher(launch.method).run({launch.argv, launch.workingDir}, report);
  if (result.failure) {
    const std::string message = LaunchFailureMessage(launch.title, *result.failure);
    if (!message.empty()) dispatcher->PostMessage(message);
  }
}

}  // namespace

bool StartWatchedLaunch(const WatchedLaunch& launch, CLaunchDispatcher* dispatcher) {
  try {
    std::thread(
        [dispatcher](std::unique_ptr<WatchedLaunch> block) { RunLauncher(*block, dispatcher); },
        std::make_unique<WatchedLaunch>(launch))
        .detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

std::string LaunchFailureMessage(const std::string& title, const jv::LaunchFailure& failure) {
  jv::DeskStringId reason;
  // The step is tested before the error number, so ENOENT from a missing working folder blames the
  // folder, not the program file.
  if (failure.step == jv::LaunchFailure::Step::WorkingDir) {
    reason = jv::IDS_LAUNCH_BAD_FOLDER;
  } else if (failure.error == ENOENT) {
    reason = jv::IDS_LAUNCH_NO_FILE;
  } else if (failure.error == EACCES || failure.error == EPERM) {
    reason = jv::IDS_LAUNCH_ACCESS_DENIED;
  } else if (failure.error == ENOEXEC) {
    reason = jv::IDS_LAUNCH_BAD_FORMAT;
  } else {
    return {};
  }
  return jv::DeskString(jv::IDS_LAUNCH_FAILED, title) + "\n\n" + jv::DeskString(reason);
}
