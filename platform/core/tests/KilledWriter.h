// A writer of a family's file killed at random points, for the tests of stores and pictures:
// each run writes the old file, starts a process that writes the new one over and over, kills
// it after up to 3 ms, then checks what is on disk.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

namespace jv::test {

// `write(false)` writes the old file, `write(true)` the new one; `check(run)` after each kill.
inline void KillWriterAtRandom(const std::function<bool(bool)>& write,
                               const std::function<void(int)>& check) {
  std::mt19937 random(1234);
  for (int run = 0; run < 25; ++run) {
    ASSERT_TRUE(write(false));
    const pid_t test = ::getpid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
      if (::getppid() != test) ::_exit(1);
      for (;;) write(true);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 3000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    check(run);
  }
}

}  // namespace jv::test
