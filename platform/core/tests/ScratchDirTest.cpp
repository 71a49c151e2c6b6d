// A test's data root goes with the System V sets behind its named semaphores, which a holder
// killed without giving them back would otherwise leave to the system for good.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "NamedSemaphore.h"
#include "ScratchDir.h"

namespace jv::test {
namespace {

TEST(ScratchDirTest, RemovingTheRootRemovesTheSemaphoreSetOfAKilledHolder) {
  key_t key = 0;
  {
    ScratchDir root;
    ScopedEnv variable("JOYVALE_ROOT", root.path().string());
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      NamedSemaphore count("Count", 1, 1);
      count.wait();
      ::raise(SIGKILL);
    }
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    const std::string file = readText(root.file("run/Count.sem"));
    ASSERT_EQ(file.size(), sizeof key);
    std::memcpy(&key, file.data(), sizeof key);
    ASSERT_GE(::semget(key, 0, 0), 0) << "the killed holder left its set";
  }
  EXPECT_LT(::semget(key, 0, 0), 0);
}

}  // namespace
}  // namespace jv::test
