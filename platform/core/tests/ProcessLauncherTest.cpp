/*
 * Checks that a launch either yields the pid of a detached process or tells which step failed and
 * with what errno. The program is a small helper whose first argument picks its behavior. Faults
 * are also put through ProcessWatcher in both of its methods, which must report the same step and
 * error as the launcher.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ProcessLauncher.h"
#include "ProcessWatcher.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using Step = LaunchFailure::Step;
using Method = ProcessWatcher::Method;

const std::string kHelper = JV_TEST_BIN_DIR "/jvplatform_process_helper";

class ProcessLauncherTest : public ::testing::Test {
 protected:
  // Declared before `rootVariable_`, which needs its path, and so destroyed after it.
  test::ScratchDir root_;
  test::ScopedEnv rootVariable_{"JOYVALE_ROOT", root_.path().string()};
};

TEST_F(ProcessLauncherTest, StartsDetachedAndTellsThePid) {
  std::string file = root_.file("pid");
  LaunchFailure failure;
  pid_t pid = ProcessLauncher({{kHelper, "pidfile", file}, {}}).startDetached(failure);
  ASSERT_GT(pid, 0);
  // Nobody has to wait for it: it is not a child of ours.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // Waits at most about ten seconds. The helper writes a side file and renames it, so once the
  // name exists the pid in it is complete.
  for (int i = 0; i < 1000 && !fs::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(test::readText(file), std::to_string(pid));
}

TEST_F(ProcessLauncherTest, BareNamesAreFoundInPath) {
  // The relative entry comes first and has to be passed over. The lookup happens without a start:
  // failure() already has the answer.
  test::ScopedEnv path("PATH", std::string("relative:") + JV_TEST_BIN_DIR);
  ProcessLauncher launcher({{"jvplatform_process_helper"}, {}});
  EXPECT_FALSE(launcher.failure().has_value());
  test::ScopedEnv onlyRelative("PATH", "tests:.");
  EXPECT_TRUE(ProcessLauncher({{"jvplatform_process_helper"}, root_.path()}).failure());
}

// Each way of starting tells the same reason for the same fault.
TEST_F(ProcessLauncherTest, FailuresTellTheStepAndTheError) {
  std::string plain = root_.file("plain.txt");
  test::writeText(plain, "not a program\n");
  std::string notExecutable = root_.file("noexec");
  test::writeText(notExecutable, "#!/bin/sh\n");
  // Gets the execute bit below, so exec comes as far as the content and fails with ENOEXEC, not
  // with EACCES as "noexec" does.
  std::string garbage = root_.file("garbage");
  test::writeText(garbage, "\x01\x02 neither ELF nor script\n");
  ::chmod(plain.c_str(), 0755);
  ::chmod(garbage.c_str(), 0755);

  // A bare name that cannot be resolved fails at Step::Program, whereas a full path is left for
  // exec to reject. `plain` doubles as a working folder that is no folder.
  struct Case {
    const char* what;
    LaunchCommand command;
    Step step;
    int error;
  } cases[] = {
      {"no program", {{}, {}}, Step::Program, ENOENT},
      {"name not in PATH", {{"jv-no-such-program"}, {}}, Step::Program, ENOENT},
      {"missing file", {{root_.file("missing")}, {}}, Step::Exec, ENOENT},
      {"not executable", {{notExecutable}, {}}, Step::Exec, EACCES},
      {"not a program", {{garbage}, {}}, Step::Exec, ENOEXEC},
      {"missing folder", {{kHelper, "exit", "0"}, root_.path() / "none"}, Step::WorkingDir, ENOENT},
      {"folder is a file", {{kHelper, "exit", "0"}, plain}, Step::WorkingDir, ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaunchFailure failure;
    EXPECT_EQ(ProcessLauncher(c.command).startDetached(failure), -1);
    EXPECT_EQ(failure.step, c.step);
    EXPECT_EQ(failure.error, c.error);
    for (Method method : {Method::Traced, Method::Reaped}) {
      // A program that never ran must not cause any event, not even the end of its tree.
      bool reported = false;
      ProcessWatcher::Result result =
          ProcessWatcher(method).run(c.command, [&](const ProcessEvent&) { reported = true; });
      ASSERT_TRUE(result.failure.has_value());
      EXPECT_EQ(result.failure->step, c.step);
      EXPECT_EQ(result.failure->error, c.error);
      EXPECT_FALSE(reported);
    }
  }
}

}  // namespace
}  // namespace jv
