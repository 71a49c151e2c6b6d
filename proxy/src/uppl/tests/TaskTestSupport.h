// A data root with the test task library in its install path, a clock the test moves, and
// short ways to write task keys and to follow what the library's tasks did.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ADLModule.h"
#include "InstallFolder.h"
#include "ManualClock.h"
#include "MessageManager.h"
#include "SysDB.h"
#include "TempWorkFolder.h"
#include "ThreadTestSupport.h"

class TaskTestBase : public testing::Test {
 protected:
  // 2023-11-14, a Tuesday.
  static constexpr long kStart = 1700000000;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  TaskTestBase() {
    std::filesystem::create_symlink(UPQ_TEST_TASKS,
                                    MakeInstallFolder(folder_.path()) / "upqtesttasks.so");
    EXPECT_EQ(library_.load("upqtesttasks"), 0);
    runs_ = reinterpret_cast<int (*)(const char*)>(library_.find("TestTaskRuns"));
    hold_ = reinterpret_cast<void (*)(int)>(library_.find("HoldTestTasks"));
    reinterpret_cast<void (*)()>(library_.find("ResetTestTasks"))();
  }
  ~TaskTestBase() override { MessageManagerEnd(); }

  // Creates the key below the framework's key, with the numbers given.
  static void makeKey(const std::string& key,
                      std::initializer_list<std::pair<const char*, long>> numbers = {}) {
    SysDB store(key.c_str());
    for (const auto& [name, value] : numbers) store.setLong(name, value);
  }
  // A task of the test library.
  static void makeTestTask(const std::string& key,
                           std::initializer_list<std::pair<const char*, long>> numbers = {}) {
    makeKey(key, numbers);
    SysDB store(key.c_str());
    store.setString("TaskDLLname", "upqtesttasks.dll");
    store.setString("TaskDLLentry", "MakeTestTask");
  }
  static long number(const std::string& key, const char* value) {
    return static_cast<uint32_t>(SysDB(key.c_str()).getLong(value));
  }
  int runs(const std::string& key) { return runs_(key.c_str()); }
  void waitForRuns(const std::string& key, int count) {
    waitUntil([&] { return runs(key) >= count; });
  }
  void holdTasks(bool hold) { hold_(hold); }
  // What was logged, once the message manager has written it out.
  static std::string log() {
    MessageManagerEnd();
    return TempWorkFolder::read("upmiq.log");
  }

  TempWorkFolder folder_;
  ManualClock clock_{kStart};

 private:
  ADLModule library_;
  int (*runs_)(const char*) = nullptr;
  void (*hold_)(int) = nullptr;
};
