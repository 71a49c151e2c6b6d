/*
 * Checks named shared memory blocks, first inside one process and then between two. Holder starts
 * a second program that owns a block: its "ready" line tells that the block is there, and closing
 * its input lets it end. Calls that must fail run inside loggedBy(), which returns the log so that
 * hasError() can look for the code.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "MessageManager.h"
#include "SysSharedMem.h"
#include "TempWorkFolder.h"

extern char** environ;

namespace {

// The holder program, with its standard input and output on pipes.
class Holder {
 public:
  Holder(const char* name, const char* text, bool exitAtOnce) {
    int in[2], out[2];
    // O_CLOEXEC keeps the original pipe ends out of the child, which gets only the copies on 0 and
    // 1. A child holding its own in[1] would never see its input end, and release() would wait
    // forever.
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const char* argv[] = {UPQ_SHARED_MEM_HOLDER, name, text, exitAtOnce ? "exit" : "hold", nullptr};
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, so that readLine() meets the end of the output when the
    // holder is gone.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Holder() {
    release();
    close(output_);
  }

  // Stops at a newline, at the end of the output or on an error, so a holder that died gives a
  // short or empty line.
  std::string readLine() {
    std::string line;
    char c;
    while (read(output_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Closes the holder's input and waits for it to end; its exit status.
  int release() {
    // The input has to close before the wait, since a holding child ends only then. Both members
    // go to -1, so the destructor's later call does nothing and gives 0. The status is the raw one
    // of waitpid(): an exit code of 1 shows as 256.
    if (input_ >= 0) close(input_);
    input_ = -1;
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

// The records that reach the framework's log while `body` runs; nothing may go to standard
// error meanwhile.
template <typename Body>
std::string loggedBy(Body body) {
  // Without this the result would also hold records of an earlier call in the same test.
  std::filesystem::remove("upmiq.log");
  MessageManagerStart();
  testing::internal::CaptureStderr();
  body();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  MessageManagerEnd();
  return TempWorkFolder::read("upmiq.log");
}

// The newline after the message makes the match exact: "rc = 2" does not match a line ending in
// "rc = 21".
bool hasError(const std::string& log, const std::string& message) {
  return log.find(" Error  " + std::string(10, ' ') + " " + message + "\n") != std::string::npos;
}

}  // namespace

TEST(SysSharedMem, ANameServesOneLiveBlock) {
  TempWorkFolder folder;
  auto* block = static_cast<char*>(SysCreateSharedMem("MIQ_BG_ALIVE", 16));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0);
  std::strcpy(block, "alive");

  std::string log = loggedBy([] { EXPECT_EQ(SysCreateSharedMem("MIQ_BG_ALIVE", 16), nullptr); });
  EXPECT_TRUE(hasError(log, "CreateSharedMem: rc = 183")) << log;

  auto* view = static_cast<char*>(SysOpenSharedMem("MIQ_BG_ALIVE"));
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view, "alive");

  log = loggedBy([] {
    EXPECT_EQ(SysOpenSharedMem("NoSuchBlock"), nullptr);
    EXPECT_EQ(SysCreateSharedMem("../escape", 16), nullptr);
  });
  EXPECT_TRUE(hasError(log, "OpenSharedMem: rc = 2")) << log;
  EXPECT_TRUE(hasError(log, "CreateSharedMem: rc = 87")) << log;
}

TEST(SysSharedMem, ABlockOutlivesNoOwner) {
  TempWorkFolder folder;
  {
    Holder holder("Shared", "from the holder", false);
    // Waiting for "ready" keeps the test from creating the block before the holder does.
    ASSERT_EQ(holder.readLine(), "ready");
    std::string log = loggedBy([] { EXPECT_EQ(SysCreateSharedMem("Shared", 64), nullptr); });
    EXPECT_TRUE(hasError(log, "CreateSharedMem: rc = 183")) << log;
    auto* view = static_cast<char*>(SysOpenSharedMem("Shared"));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "from the holder");
    EXPECT_EQ(holder.release(), 0);
  }
  {
    // An owner that ends without cleaning up leaves the name free.
    Holder crashed("Left", "stale", true);
    ASSERT_EQ(crashed.readLine(), "ready");
    // release() returns after the process has ended, so no owner is left when the name is tried
    // next.
    EXPECT_EQ(crashed.release(), 0);
  }
  EXPECT_EQ(SysOpenSharedMem("Left"), nullptr);
  auto* fresh = static_cast<char*>(SysCreateSharedMem("Left", 64));
  ASSERT_NE(fresh, nullptr);
  // A zero first byte shows that "stale" did not survive into the new block.
  EXPECT_EQ(fresh[0], 0);
}
