/*
 * Runs the task scheduler on a test clock and checks when its thread wakes and which tasks a pass
 * runs. A test writes the task keys, starts the scheduler, waits for a sleeper with the expected
 * deadline and then advances the clock, which sets off the next pass. The order matters: the
 * awaited sleeper is also the sign that the pass before it is over. The first tests drive the
 * global TaskManager functions; TaskKeyTest has an AsyncTaskManager of its own to add, delete,
 * move and reload single tasks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "AThreadId.h"
#include "AsyncTaskManager.h"
#include "IniDatabaseFunctions.h"
#include "MIQEventSemaphore.h"
#include "MIQGlobals.h"
#include "TaskManagerFunctions.h"
#include "TaskTestSupport.h"

namespace {

// The scheduler on a clock that moves only when the test moves it: each wait of the scheduler
// thread shows as a sleeper with its deadline.
class TaskManagerTest : public TaskTestBase {
 protected:
  // With "No" the tasks run inside the pass, so their counts are final once the next sleeper
  // shows. The posted event tells the scheduler that the plug-ins are loaded.
  TaskManagerTest() {
    CreateDataBaseObject();
    SetValue("TaskManager", "RunMultiThreaded", "No");
    miqAllPluginsLoaded->post();
  }
  // The scheduler ends before the event and the settings it uses go away. TaskKeyTest comes
  // through here without having called TaskManagerStart().
  ~TaskManagerTest() override {
    TaskManagerEnd();
    miqAllPluginsLoaded->clear();
    ReleaseDataBaseObject();
  }

  // A task of the test library in an absolute window that opens `in` seconds from the start.
  static void makeWindowTask(const std::string& key, long in, long frequency = 1000) {
    // Offsets count from kStart, not from the first pass: 5 + 30 opens 30 seconds after that pass.
    // The default frequency of 1000 puts a second run beyond the time these tests reach.
    makeTestTask(key, {{"TaskEnabled", 1},
                       {"TaskAbsoluteWindowBegin", kStart + in},
                       {"TaskAbsoluteWindowEnd", kStart + 100000},
                       {"TaskAbsoluteWindowFrequency", frequency}});
  }
  // Starts the scheduler and lets its first pass happen, 5 seconds after the start.
  void startAndPassOnce() {
    TaskManagerStart();
    // Returns once the clock has moved, while the pass may still be going on; callers wait for the
    // next sleeper or for a run.
    ASSERT_TRUE(clock_.awaitSleeper(kStart + 5));
    clock_.advance(5);
  }
};

TEST_F(TaskManagerTest, WithoutTasksItPassesAfterFiveSecondsThenEveryMinute) {
  startAndPassOnce();
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 65));
  clock_.advance(60);
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 125));
}

TEST_F(TaskManagerTest, PlugInsThatLoadLateBringTheFirstPassAtOnce) {
  miqAllPluginsLoaded->clear();
  TaskManagerStart();
  clock_.advance(10);
  miqAllPluginsLoaded->post();
  // The pass came at 10, as soon as the event was posted, so the next deadline is 70. A further
  // five-second wait would have made it 75.
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 10 + 60));
}

TEST_F(TaskManagerTest, ItSleepsUntilTheEarliestNextRun) {
  makeWindowTask("Tasks\\soon", 20);
  makeWindowTask("Tasks\\later", 40);
  startAndPassOnce();
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 20));
  EXPECT_EQ(runs("Tasks\\soon"), 0);
  clock_.advance(15);
  waitForRuns("Tasks\\soon", 1);
  // "soon" ran at 20 and is next due at 1020, so "later" at 40 now sets the deadline.
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 40));
  EXPECT_EQ(runs("Tasks\\later"), 0);
}

TEST_F(TaskManagerTest, ItSleepsAMinuteAtMost) {
  makeKey("Tasks\\g", {{"TaskIsGroup", 1}});
  // The next runs are at 305 and 205, both more than a minute after the pass at 5, so the sleep
  // ends at 65.
  makeWindowTask("Tasks\\g\\a", 5 + 300);
  makeWindowTask("Tasks\\g\\b", 5 + 200);
  startAndPassOnce();
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 65));
}

TEST_F(TaskManagerTest, AGroupsEarliestMemberSetsTheSleep) {
  makeKey("Tasks\\g", {{"TaskIsGroup", 1}});
  // Due at 35 and 25; the group reports the smaller one.
  makeWindowTask("Tasks\\g\\a", 5 + 30);
  makeWindowTask("Tasks\\g\\b", 5 + 20);
  startAndPassOnce();
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 25));
}

TEST_F(TaskManagerTest, TasksWithoutAFutureRunDoNotShortenTheSleep) {
  makeTestTask("Tasks\\none", {{"TaskEnabled", 1}});
  // Fails at every pass, so its next run stays in the past.
  makeWindowTask("Tasks\\failing", 0);
  // Makes the test library's task report a failure. Its next run stays at kStart; if that past
  // time counted, the scheduler would not sleep until 20.
  SysDB("Tasks\\failing").setLong("TestResult", 1);
  makeKey("Tasks\\g", {{"TaskIsGroup", 1}});
  makeTestTask("Tasks\\g\\none", {{"TaskEnabled", 1}});
  makeWindowTask("Tasks\\g\\due", 20);
  startAndPassOnce();
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 20));
  EXPECT_EQ(runs("Tasks\\failing"), 1);
  clock_.advance(15);
  waitForRuns("Tasks\\g\\due", 1);
  // Read without a wait, so this relies on the pass reaching "failing" before the group's member.
  EXPECT_EQ(runs("Tasks\\failing"), 2);
}

TEST_F(TaskManagerTest, ASignalRunsTheTasksThatRunOnSignals) {
  makeTestTask("Tasks\\onSignal", {{"TaskEnabled", 1}, {"TaskRunViaSignal", 1}});
  startAndPassOnce();
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 65));
  EXPECT_EQ(runs("Tasks\\onSignal"), 0);
  TaskManagerSignal();
  waitForRuns("Tasks\\onSignal", 1);
  // The signalled pass happens with the clock still at 5, so the deadline is 65 again. The timed
  // pass at 65 must then leave this task alone.
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 65));
  clock_.advance(60);
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 125));
  EXPECT_EQ(runs("Tasks\\onSignal"), 1);
}

TEST_F(TaskManagerTest, AReloadFindsNewTasks) {
  startAndPassOnce();
  ASSERT_TRUE(clock_.awaitSleeper(kStart + 65));
  makeWindowTask("Tasks\\new", 0);
  TaskManagerReload();
  // The signal brings the pass; the clock stays at 5, so no timed pass could have run the new
  // task.
  TaskManagerSignal();
  waitForRuns("Tasks\\new", 1);
}

TEST_F(TaskManagerTest, AMissingSettingMeansMultithreaded) {
  // The settings are released before the file is removed and made again without it, so the
  // fixture's "No" is gone. The default is expected in the settings as soon as TaskManagerStart()
  // returns.
  ReleaseDataBaseObject();
  std::filesystem::remove("upmiq.ini");
  CreateDataBaseObject();
  TaskManagerStart();
  LiteString value;
  GetValueString("TaskManager", "RunMultiThreaded", value);
  EXPECT_EQ(value, "Yes");
}

TEST_F(TaskManagerTest, TheEndWaitsForRunsOnThePoolBeforeDeletingTasks) {
  SetValue("TaskManager", "RunMultiThreaded", "Yes");
  makeWindowTask("Tasks\\slow", 0);
  // Keeps the run busy on the pool, so that the end has something to wait for.
  holdTasks(true);
  startAndPassOnce();
  waitForRuns("Tasks\\slow", 1);
  std::atomic<uint32_t> enderId{0};
  std::thread ender([&] {
    // The id goes out before the blocking call, so the test can watch this very thread; 0 means it
    // has not started yet.
    enderId = AThreadId::current().systemId();
    TaskManagerEnd();
  });
  waitUntil([&] { return enderId != 0; });
  waitUntilBlocked(enderId);
  EXPECT_EQ(number("Tasks\\slow", "TaskRunning"), 1);
  holdTasks(false);
  ender.join();
  // The run finished and wrote its records before its task went.
  EXPECT_EQ(number("Tasks\\slow", "TaskRunning"), 0);
  EXPECT_EQ(number("Tasks\\slow", "TaskCompleted"), kStart + 5);
}

// The operations on single tasks by key, on a scheduler of its own.
class TaskKeyTest : public TaskManagerTest {
 protected:
  void start() {
    manager_.start();
    ASSERT_TRUE(clock_.awaitSleeper(kStart + 5));
    clock_.advance(5);
    // The sleeper at 65 shows that the first pass is over.
    ASSERT_TRUE(clock_.awaitSleeper(kStart + 65));
  }
  // One second on, lets `trigger` bring a pass and waits until it is over.
  void passAfter(const std::function<void()>& trigger) {
    // The second makes the new deadline differ from the old one: from 5 to 6 it goes from 65 to
    // 66. Without it the sleeper from before the trigger would match and the test would go on
    // before the pass.
    clock_.advance(1);
    now_ += 1;
    trigger();
    ASSERT_TRUE(clock_.awaitSleeper(now_ + 60));
  }
  void signalAndPass() {
    passAfter([this] { manager_.signal(); });
  }
  // Stops the scheduler thread while the manager, the clock and the settings still exist.
  ~TaskKeyTest() override { manager_.terminate(); }

  AsyncTaskManager manager_;
  long now_ = kStart + 5;
};

TEST_F(TaskKeyTest, TasksAreAddedAndDeletedByKey) {
  // The group holds the enabling values and the member has none, so the member's run also shows
  // that it inherits them.
  makeKey("Tasks\\g", {{"TaskIsGroup", 1}, {"TaskEnabled", 1}, {"TaskRunViaSignal", 1}});
  manager_.reload();
  start();
  makeTestTask("Tasks\\top", {{"TaskEnabled", 1}, {"TaskRunViaSignal", 1}});
  makeTestTask("Tasks\\g\\member");
  manager_.addTask("Tasks\\top");
  manager_.addTask("Tasks\\g\\member");
  signalAndPass();
  EXPECT_EQ(runs("Tasks\\top"), 1);
  EXPECT_EQ(runs("Tasks\\g\\member"), 1);

  manager_.deleteTask("Tasks\\top");
  manager_.deleteTask("Tasks\\g\\member");
  signalAndPass();
  EXPECT_EQ(runs("Tasks\\top"), 1);
  EXPECT_EQ(runs("Tasks\\g\\member"), 1);
}

TEST_F(TaskKeyTest, AMovedTaskInheritsFromItsNewGroup) {
  makeKey("Tasks\\g", {{"TaskIsGroup", 1}, {"TaskEnabled", 1}, {"TaskRunViaSignal", 1}});
  makeTestTask("Tasks\\t");
  manager_.reload();
  start();
  signalAndPass();
  EXPECT_EQ(runs("Tasks\\t"), 0);

  // The move changes the parent only: the task is still addressed by its old key "Tasks\\t".
  manager_.moveTask("Tasks\\t", "Tasks\\g");
  // Its values are read again, now from the group as well, and a signalled pass follows.
  passAfter([this] { manager_.reloadTask("Tasks\\t"); });
  EXPECT_EQ(runs("Tasks\\t"), 1);

  // A group does not move below itself.
  manager_.moveTask("Tasks\\g", "Tasks\\g");
  // Back at the top the task has no group to inherit from, so it is no longer enabled and its
  // count stays at 1.
  manager_.moveTask("Tasks\\t", "Tasks");
  passAfter([this] { manager_.reloadTask("Tasks\\t"); });
  EXPECT_EQ(runs("Tasks\\t"), 1);
}

TEST_F(TaskKeyTest, ReloadingATaskReadsItsValuesAgainAndPasses) {
  makeTestTask("Tasks\\t", {{"TaskEnabled", 1}});
  manager_.reload();
  start();
  // Writes the window to the store after the task was loaded; the task knows of it only after
  // reloadTask(), which also brings the pass without a signal.
  makeWindowTask("Tasks\\t", 0);
  manager_.reloadTask("Tasks\\t");
  waitForRuns("Tasks\\t", 1);
}

}  // namespace
