// What watching costs a program: the spawner (200 short child processes) run plainly and
// watched (traced; reaped when the system refuses ptrace), best of five runs each.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ProcessLauncher.h"
#include "ProcessWatcher.h"

namespace {

// Goes to the spawner as its argument and also divides the difference in main, so the figure per
// process holds only while both use the same count.
constexpr int kChildren = 200;
constexpr int kRuns = 5;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// The launcher is built before the clock starts, so the time covers the fork, the child's exec and
// the spawner's run until waitpid returns.
double RunPlain(const jv::LaunchCommand& command) {
  const jv::ProcessLauncher launcher(command);
  const auto start = Clock::now();
  const pid_t pid = jv::ProcessLauncher::forkChild();
  if (pid == 0) launcher.execInChild(-1);
  int status = 0;
  waitpid(pid, &status, 0);
  return Seconds(Clock::now() - start);
}

// The callback only counts, which adds little to the time of the watching itself. The method is
// overwritten on each call, so main names that of the last run.
double RunWatched(const jv::LaunchCommand& command, jv::ProcessWatcher::Method& method) {
  int reports = 0;
  const auto start = Clock::now();
  method = jv::ProcessWatcher().run(command, [&](const jv::ProcessEvent&) { ++reports; }).method;
  return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <spawner>\n", argv[0]);
    return 2;
  }
  const jv::LaunchCommand command{{argv[1], std::to_string(kChildren)}, {}};
  double plain = 1e9, watched = 1e9;
  jv::ProcessWatcher::Method method = jv::ProcessWatcher::Method::Traced;
  // Plain and watched runs alternate, so a slow change in the machine's load touches both.
  for (int run = 0; run < kRuns; ++run) {
    plain = std::min(plain, RunPlain(command));
    watched = std::min(watched, RunWatched(command, method));
  }
  const char* how = method == jv::ProcessWatcher::Method::Traced ? "traced" : "reaped";
  std::printf("%d child processes, best of %d runs\n", kChildren, kRuns);
  std::printf("  plain      %8.1f ms\n", plain * 1e3);
  std::printf("  watched    %8.1f ms (%s)\n", watched * 1e3, how);
  // Seconds become microseconds per child: 0.02 s more over 200 children gives 100 us.
  std::printf("  watching   %8.1f us per process\n", (watched - plain) * 1e6 / kChildren);
  return 0;
}
