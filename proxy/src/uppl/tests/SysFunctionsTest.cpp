/*
 * Checks helpers for the current directory, the environment and folder creation, and the logical
 * priority kept for each thread. The directory tests change the current directory of the whole
 * process, so they work inside a TempWorkFolder. The trace test swaps the global trace options and
 * captures standard output around a run of the message manager, then puts the options back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"
#include "SysFunctions.h"
#include "SysPriority.h"
#include "TempWorkFolder.h"

namespace fs = std::filesystem;

namespace {

// Releases with delete[], so it fits only text allocated with new[]; null becomes "<null>".
std::string owned(char* text) {
  std::unique_ptr<char[]> holder(text);
  return holder ? std::string(holder.get()) : std::string("<null>");
}

}  // namespace

TEST(SysFunctions, CurrentDirectoryEndsWithOneSlash) {
  TempWorkFolder folder;
  EXPECT_EQ(owned(SysCurrentDirectory()), fs::current_path().string() + "/");
  // The root already ends with a slash, so the result must stay "/" and not become "//".
  fs::current_path("/");
  EXPECT_EQ(owned(SysCurrentDirectory()), "/");
  fs::current_path(folder.path());
}

TEST(SysFunctions, GetEnvCopiesTheValueOrGivesNull) {
  setenv("UPQ_TEST_VARIABLE", "value", 1);
  EXPECT_EQ(owned(SysGetEnv("UPQ_TEST_VARIABLE")), "value");
  unsetenv("UPQ_TEST_VARIABLE");
  EXPECT_EQ(SysGetEnv("UPQ_TEST_VARIABLE"), nullptr);
}

TEST(SysFunctions, MakePathCreatesEveryFolderWithoutLeavingTheCurrentOne) {
  TempWorkFolder folder;
  fs::create_directory("work");
  fs::current_path("work");
  const fs::path work = fs::current_path();
  struct Case {
    std::string path;
    int result;
    fs::path made;  // relative to `work`
  };
  // The cases run in order in one folder: the second "a/b/c" fails only because the first made it.
  // "a/b/d/" succeeds although a/b exists, so only an existing last folder is a failure. Paths
  // that name no folder, "" and "//", give 0.
  const Case cases[] = {
      {"a/b/c", 0, "a/b/c"},
      {"a/b/c", -1, "a/b/c"},  // exists already
      {"a/b/d/", 0, "a/b/d"},
      {"./e/f", 0, "e/f"},
      {"../up/g", 0, "../up/g"},
      {(work / "abs/h").string(), 0, "abs/h"},
      {"", 0, ""},
      {"//", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SysMakePath(c.path.c_str()), c.result) << c.path;
    EXPECT_EQ(fs::current_path(), work) << c.path;
    if (!c.made.empty()) {
      EXPECT_TRUE(fs::is_directory(work / c.made)) << c.path;
    }
  }
}

TEST(SysPriority, EachThreadKeepsItsOwnLogicalPriority) {
  EXPECT_EQ(SysQueryPriority(), SYS_PRIORITY_NORMAL);
  EXPECT_EQ(SysSetPriority(SYS_PRIORITY_TIME_CRITICAL), 1);
  EXPECT_EQ(SysQueryPriority(), SYS_PRIORITY_TIME_CRITICAL);
  int other = -99;
  // The new thread starts at normal although its creator is at time critical. Joining in the same
  // statement makes `other` complete before it is read.
  std::thread([&] { other = SysQueryPriority(); }).join();
  EXPECT_EQ(other, SYS_PRIORITY_NORMAL);

  struct Case {
    SysThreadType kind;
    int priority;
  };
  const Case cases[] = {{SYS_THREAD_KIND_0, SYS_PRIORITY_ABOVE_NORMAL},
                        {SYS_THREAD_KIND_1, SYS_PRIORITY_BELOW_NORMAL},
                        {SYS_THREAD_KIND_2, SYS_PRIORITY_HIGHEST},
                        {SYS_THREAD_KIND_3, SYS_PRIORITY_ABOVE_NORMAL},
                        {SYS_THREAD_KIND_4, SYS_PRIORITY_BELOW_NORMAL}};
  for (const Case& c : cases) {
    EXPECT_EQ(SysChangeThreadPriority(c.kind), 1);
    EXPECT_EQ(SysQueryPriority(), c.priority);
  }
  // The priority stays with the test's thread, and both priority tests expect to find it at
  // normal.
  SysSetPriority(SYS_PRIORITY_NORMAL);
}

TEST(SysPriority, RefusalsAreTracedAsWarningsAndChangeNothing) {
  long traceOptions = miqTraceOptions.exchange(MIQRecord::FLAVOR_TRACE | MIQRecord::TYPE_WARNING |
                                               MIQRecord::TO_STDOUT);
  testing::internal::CaptureStdout();
  MessageManagerStart();
  EXPECT_EQ(SysSetPriority(7), -1);
  EXPECT_EQ(SysChangeThreadPriority(static_cast<SysThreadType>(5)), -1);
  EXPECT_EQ(SysQueryPriority(), SYS_PRIORITY_NORMAL);
  // The manager ends before the capture is read, so whatever it writes up to its end is in `out`.
  MessageManagerEnd();
  std::string out = testing::internal::GetCapturedStdout();
  miqTraceOptions = traceOptions;
  EXPECT_NE(out.find(" Warning           Set Thread Priority rc = 87\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Warning           Unknown thread type\n"), std::string::npos) << out;
}
