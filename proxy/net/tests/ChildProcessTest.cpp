// The programs a test starts: whatever they start in turn ends with them, both when the test
// ends them and when the test process dies first. The test process takes in orphans here
// (a child subreaper), so that it can reap, and thus see the end of, a program's leftovers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ScratchDir.h"

namespace {

using namespace std::chrono_literals;

class ChildProcessTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

  // A shell that leaves `sleep` running behind it and prints its pid.
  std::unique_ptr<ChildProcess> startLeaver() {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", "sleep 60 & echo $!"}, folder_.file("out"),
        folder_.file("err"));
  }
  pid_t leftover() const { return std::stoi(jv::test::readText(folder_.file("out"))); }

  // Whether `pid`, an orphan taken in by the test process, ends within a few seconds.
  static bool endsSoon(pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (::waitpid(pid, nullptr, WNOHANG) != pid) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return false;
      }
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  jv::test::ScratchDir folder_;
};

TEST_F(ChildProcessTest, WhatTheProgramStartedEndsWithTheObject) {
  auto shell = startLeaver();
  ASSERT_EQ(shell->wait(), 0);
  const pid_t sleeper = leftover();
  EXPECT_EQ(::waitpid(sleeper, nullptr, WNOHANG), 0) << "it runs on after the shell";
  shell.reset();
  EXPECT_TRUE(endsSoon(sleeper));
}

// A test process that crashes while its program's group runs.
TEST_F(ChildProcessTest, WhatTheProgramStartedEndsWithACrashedTestProcess) {
  const pid_t crashing = ::fork();
  ASSERT_GE(crashing, 0);
  if (crashing == 0) {
    auto shell = startLeaver();
    shell->wait();
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(crashing, &status, 0), crashing);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(endsSoon(leftover()));
}

}  // namespace
