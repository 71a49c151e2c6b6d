/*
 * Checks which events ProcessWatcher reports for a program and its descendants, in its two
 * methods: Traced, which uses ptrace, and Reaped, which sees only processes it gets to wait for.
 * watch() runs the helper program with the given arguments and collects the events in order; the
 * tests then compare pids, exit codes and positions. The helper answers through its exit status,
 * so many tests need just that one number. Tests that hold for both methods are parameterized, and
 * the rest show where the methods differ. Traced tests are skipped where ptrace is refused.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ProcessWatcher.h"
#include "ScratchDir.h"
#include "StartEnvironment.h"

namespace jv {

// Parameter names in test listings.
void PrintTo(ProcessWatcher::Method method, std::ostream* out) {
  *out << (method == ProcessWatcher::Method::Traced ? "Traced" : "Reaped");
}

namespace {

using Kind = ProcessEvent::Kind;
using Method = ProcessWatcher::Method;

const std::string kHelper = JV_TEST_BIN_DIR "/jvplatform_process_helper";

struct Watched {
  ProcessWatcher::Result result;
  std::vector<ProcessEvent> events;

  // In order of creation, so the watched program comes first and its descendants follow.
  std::vector<pid_t> created() const {
    std::vector<pid_t> pids;
    for (const ProcessEvent& event : events) {
      if (event.kind == Kind::Created) pids.push_back(event.pid);
    }
    return pids;
  }
  // Exit code of each ended process (-1 when killed by a signal).
  std::map<pid_t, int> exitCodes() const {
    std::map<pid_t, int> codes;
    for (const ProcessEvent& event : events) {
      if (event.kind == Kind::Ended) {
        codes[event.pid] = WIFEXITED(event.status) ? WEXITSTATUS(event.status) : -1;
      }
    }
    return codes;
  }
  // Position of the first event of that kind and pid, or -1.
  int indexOf(Kind kind, pid_t pid) const {
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].kind == kind && events[i].pid == pid) return static_cast<int>(i);
    }
    return -1;
  }
};

Watched watch(Method method, const std::vector<std::string>& args,
              const std::filesystem::path& dir = {}) {
  // The helper's path has to be argv[0]; the arguments go behind it, so the mode is argv[1].
  LaunchCommand command{{kHelper}, dir};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  Watched watched;
  watched.result = ProcessWatcher(method).run(
      command, [&](const ProcessEvent& event) { watched.events.push_back(event); });
  return watched;
}

bool traceAllowed() {
  // result.method tells the method really used, which can differ from the one asked for. The
  // static runs this probe once and keeps the answer for the later tests.
  static const bool allowed = watch(Method::Traced, {"exit", "0"}).result.method == Method::Traced;
  return allowed;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. Used in
// SetUp it keeps the test body from running.
#define SKIP_UNLESS_TRACED(method)                                                         \
  if ((method) == Method::Traced && !traceAllowed()) {                                     \
    GTEST_SKIP() << "ptrace is refused in this environment; the traced way is not tested"; \
  }

// The checks every watch must pass: it started, ran as asked, and ended with TreeEnded once.
void expectWholeWatch(const Watched& watched, Method method) {
  EXPECT_EQ(watched.result.method, method);
  EXPECT_FALSE(watched.result.failure.has_value());
  ASSERT_FALSE(watched.events.empty());
  EXPECT_EQ(watched.events.front().kind, Kind::Created);
  EXPECT_EQ(watched.events.back().kind, Kind::TreeEnded);
  // indexOf finds the first match, so finding it at the last position proves that there is just
  // one TreeEnded. That event carries pid 0.
  EXPECT_EQ(watched.indexOf(Kind::TreeEnded, 0), static_cast<int>(watched.events.size()) - 1);
}

class ProcessWatcherTest : public ::testing::TestWithParam<Method> {
 protected:
  void SetUp() override { SKIP_UNLESS_TRACED(GetParam()); }

  // Watches the helper and returns the exit code of the program itself.
  int programExit(const std::vector<std::string>& args, const std::filesystem::path& dir = {}) {
    Watched watched = watch(GetParam(), args, dir);
    expectWholeWatch(watched, GetParam());
    // The ASSERT in expectWholeWatch ends only that function, so emptiness is checked again before
    // front(). -2 cannot be mistaken for an exit code or for the -1 of a killed process.
    if (watched.events.empty()) return -2;
    auto codes = watched.exitCodes();
    auto program = codes.find(watched.events.front().pid);
    return program == codes.end() ? -2 : program->second;
  }

  test::ScratchDir root_;
  test::ScopedEnv rootVariable_{"JOYVALE_ROOT", root_.path().string()};
};

TEST_P(ProcessWatcherTest, AnOrphanIsFollowedToItsEnd) {
  Watched watched = watch(GetParam(), {"orphan", "7"});
  expectWholeWatch(watched, GetParam());
  pid_t program = watched.events.front().pid;
  auto codes = watched.exitCodes();
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[program], 0);
  // The map is sorted by pid, and a child's pid need not be the higher one, so the child is
  // whichever entry is not the program.
  auto child = codes.begin()->first == program ? std::next(codes.begin()) : codes.begin();
  EXPECT_EQ(child->second, 7);
  if (GetParam() == Method::Traced) {
    EXPECT_EQ(watched.created(), (std::vector<pid_t>{program, child->first}));
  } else {
    EXPECT_EQ(watched.created(), (std::vector<pid_t>{program}));  // the reaper sees ends only
  }
}

TEST_P(ProcessWatcherTest, SignalsReachTheProgram) {
  // The helper returns 42 only when its SIGUSR1 handler ran, so a tracer has to pass the signal on
  // and not swallow it.
  EXPECT_EQ(programExit({"signal"}), 42);
}

TEST_P(ProcessWatcherTest, AStoppedProgramWaitsForContinue) {
  // The helper's child sends SIGCONT once it sees the helper stopped. Had the watcher let the
  // helper run on too early, that child would return 1.
  EXPECT_EQ(programExit({"stop"}), 0);
}

TEST_P(ProcessWatcherTest, OnlyStandardStreamsAreInherited) {
  int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  // The helper counts only descriptors above 2, so a lower number here would prove nothing.
  ASSERT_GT(leaked, 2);
  // Zero also means that no descriptor of the watcher's own reached the program.
  EXPECT_EQ(programExit({"fds"}), 0);
  ::close(leaked);
}

TEST_P(ProcessWatcherTest, RunsInTheWorkingFolder) {
  test::ScratchDir dir;
  EXPECT_EQ(programExit({"cwd", dir.path().string()}, dir.path()), 0);
}

// Switches a program sets for itself after its start stay its own; once nothing is kept, the
// present environment goes on.
TEST_P(ProcessWatcherTest, TheProgramGetsTheEnvironmentTheCallerWasStartedWith) {
  test::ScopedEnv switched("JV_TEST_SWITCH", "started");
  {
    // Has to be constructed after "started" is set and before the two changes below, since it
    // holds the environment that the program is to get.
    StartEnvironment kept;
    test::ScopedEnv changed("JV_TEST_SWITCH", "own");
    test::ScopedEnv added("JV_TEST_ADDED", "own");
    EXPECT_EQ(programExit({"env", "JV_TEST_SWITCH", "started"}), 0);
    // Without a value the helper returns 0 only when the variable is not set.
    EXPECT_EQ(programExit({"env", "JV_TEST_ADDED"}), 0) << "a variable set later reached it";
  }
  // `kept` is gone by now, so a variable set at this point does reach the program.
  test::ScopedEnv added("JV_TEST_ADDED", "later");
  EXPECT_EQ(programExit({"env", "JV_TEST_ADDED", "later"}), 0);
}

INSTANTIATE_TEST_SUITE_P(BothWays, ProcessWatcherTest,
                         ::testing::Values(Method::Traced, Method::Reaped), [](const auto& info) {
                           // Gives the test names their ending; without this function they would
                           // end in an index.
                           return info.param == Method::Traced ? "Traced" : "Reaped";
                         });

TEST(ProcessWatcherTracedTest, ForkAndExecAreReportedInOrder) {
  SKIP_UNLESS_TRACED(Method::Traced);
  Watched watched = watch(Method::Traced, {"fork-exec", "7"});
  expectWholeWatch(watched, Method::Traced);
  // Two Created, two Ended and the final TreeEnded.
  ASSERT_EQ(watched.events.size(), 5u);
  std::vector<pid_t> created = watched.created();
  ASSERT_EQ(created.size(), 2u);
  pid_t program = created[0], child = created[1];
  EXPECT_NE(program, child);
  // The helper returns 0 because the child's status matched the 7 it expected.
  EXPECT_EQ((watched.exitCodes()), (std::map<pid_t, int>{{program, 0}, {child, 7}}));
  EXPECT_LT(watched.indexOf(Kind::Created, child), watched.indexOf(Kind::Ended, child));
  // The program waits for its child before it exits, so its own end has to come later.
  EXPECT_LT(watched.indexOf(Kind::Ended, child), watched.indexOf(Kind::Ended, program));
}

TEST(ProcessWatcherTracedTest, TheProgramsOwnTrapsAreHandled) {
  if (!traceAllowed()) GTEST_SKIP() << "ptrace is refused in this environment";
  Watched watched = watch(Method::Traced, {"trap"});
  expectWholeWatch(watched, Method::Traced);
  // Reaching 43 means that the program outlived its traps. Ptrace reports its own events as
  // SIGTRAP stops as well, so the watcher has to tell the two apart.
  EXPECT_EQ(watched.exitCodes()[watched.events.front().pid], 43);
}

TEST(ProcessWatcherTracedTest, ThreadsAreFollowedButNotReported) {
  SKIP_UNLESS_TRACED(Method::Traced);
  // The child is forked by a second thread: tracing must follow threads to see it.
  Watched watched = watch(Method::Traced, {"thread-fork", "5"});
  expectWholeWatch(watched, Method::Traced);
  std::vector<pid_t> created = watched.created();
  // The program and the forked child; the second thread must not add an entry.
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ((watched.exitCodes()), (std::map<pid_t, int>{{created[0], 0}, {created[1], 5}}));
}

TEST(ProcessWatcherTracedTest, LauncherThreadsWatchOnlyTheirOwnTrees) {
  SKIP_UNLESS_TRACED(Method::Traced);
  // Sized before the threads start, so each one writes to its own element and needs no lock.
  std::vector<Watched> results(3);
  std::vector<std::thread> launchers;
  for (size_t i = 0; i < results.size(); ++i) {
    launchers.emplace_back([&, i] {
      // The child codes 3, 4 and 5 differ from tree to tree, so an event delivered to the wrong
      // watcher shows up as a wrong code. Ptrace ties a traced process to the thread that traces
      // it.
      results[i] = watch(Method::Traced, {"fork-exec", std::to_string(i + 3)});
    });
  }
  for (std::thread& launcher : launchers) launcher.join();
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    expectWholeWatch(results[i], Method::Traced);
    std::vector<pid_t> created = results[i].created();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ((results[i].exitCodes()),
              (std::map<pid_t, int>{{created[0], 0}, {created[1], static_cast<int>(i) + 3}}));
  }
}

TEST(ProcessWatcherReapedTest, AChildItsParentWaitsForIsNotSeen) {
  Watched watched = watch(Method::Reaped, {"fork-exec", "7"});
  expectWholeWatch(watched, Method::Reaped);
  pid_t program = watched.events.front().pid;
  EXPECT_EQ((watched.exitCodes()), (std::map<pid_t, int>{{program, 0}}));
  // Created and Ended for the program, then TreeEnded. The child's status went to its own parent,
  // so the two events that tracing would add are absent.
  EXPECT_EQ(watched.events.size(), 3u);
}

}  // namespace
}  // namespace jv
