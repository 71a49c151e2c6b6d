// Watched launching: a launcher thread of its own per start runs the program under the
// process watcher (ptrace, or a subreaper when ptrace is refused) and reports the program's
// processes to the launch dispatcher until the last one has ended.
//
// With ptrace, each created process up to the limit (1, 2, or 0 for all) is reported
// created, and its end is reported terminated and then really died; processes beyond the
// limit are followed but not reported. With the subreaper only the program's own process is
// reported. A start that fails is told by a message on the GUI thread, and nothing else.
#pragma once

#include <string>
#include <vector>

#include "JvwsSharedExport.h"
#include "ProcessWatcher.h"

class CApp;
class CLaunchDispatcher;

// What one start needs; the thread keeps its own copy.
struct WatchedLaunch {
  std::vector<std::string> argv;  // the program, then its arguments
  std::string workingDir;
  std::string fileName;  // the item's identity in the reports
  std::string title;     // and in the failure message
  int limit = 1;
  bool severalPrograms = true;  // the child's "MultiApp"; kept for the receiver's sake
  jv::ProcessWatcher::Method method = jv::ProcessWatcher::Method::Traced;
};

// Starts the launcher thread; false when it cannot be made.
JVWSSHARED_EXPORT bool StartWatchedLaunch(const WatchedLaunch& launch,
                                          CLaunchDispatcher* dispatcher);

// "Impossible de lancer l'application '<title>'." with the reason of the failure, or empty
// when the failure has no message of its own.
JVWSSHARED_EXPORT std::string LaunchFailureMessage(const std::string& title,
                                                   const jv::LaunchFailure& failure);
