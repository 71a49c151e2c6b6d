/*
 * Chooses between tracing and reaping a program's tree, with one launcher serving both attempts.
 */
#include "ProcessWatcher.h"

#include "ProcessReaper.h"
#include "ProcessTracer.h"

namespace jv {

ProcessWatcher::Result ProcessWatcher::run(const LaunchCommand& command,
                                           const Report& report) const {
  ProcessLauncher launcher(command);
  if (launcher.failure()) return {method_, launcher.failure()};
  if (method_ == Method::Traced) {
    ProcessTracer tracer(report);
    // True also covers a failed launch, which is answered as Traced; only a refusal to trace falls
    // through to the reaper.
    if (tracer.run(launcher)) return {Method::Traced, tracer.failure()};
  }
  ProcessReaper reaper(report);
  reaper.run(launcher);
  return {Method::Reaped, reaper.failure()};
}

}  // namespace jv
