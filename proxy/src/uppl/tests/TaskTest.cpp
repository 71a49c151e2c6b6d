/*
 * Checks single tasks, groups and the factory without the scheduler: the tests call run()
 * themselves, move the clock and read back the records a task leaves under its key. The first
 * argument of run() sends the work to the thread pool and the third marks a signal. Keys are
 * written before a task is built on them, because construction already reads the values and stores
 * the next run. ScriptedTask replaces the work for the task rules, while the factory and group
 * tests load tasks from a test library.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "GroupTask.h"
#include "MessageManager.h"
#include "SingleTask.h"
#include "SysDB.h"
#include "TaskFactory.h"
#include "TaskTestSupport.h"
#include "ThreadElementPools.h"

namespace {

// A task whose work the test scripts: its result, and whether it waits to be released.
class ScriptedTask : public SingleTask {
 public:
  // Each task gets a SysDB of its own from the heap, handed over to SingleTask.
  explicit ScriptedTask(const std::string& key, AsyncTask* parent = nullptr)
      : SingleTask(parent, new SysDB(key.c_str())) {}

  // The run is counted before the wait, so a test can see that the work has begun while it is
  // still held. Without a hold it returns at once.
  TaskReturnValue runFunction() override {
    std::unique_lock hold(mutex_);
    ++runs;
    changed_.notify_all();
    changed_.wait(hold, [this] { return !held_; });
    return result;
  }
  // The flag changes under the lock that runFunction() checks it with, so a release can't slip in
  // between its check and its wait.
  void hold(bool held) {
    std::lock_guard guard(mutex_);
    held_ = held;
    changed_.notify_all();
  }

  // Atomic because the test polls it while a pool thread raises it.
  std::atomic<int> runs{0};
  TaskReturnValue result = 0;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
};

class TaskTest : public TaskTestBase {
 protected:
  TaskTest() { TaskFactory::initialize(); }
  ~TaskTest() override { TaskFactory::terminate(); }

  // An enabled task in an absolute window that opens 10 seconds from now.
  static void makeWindowTask(const std::string& key) {
    // With these numbers the first run is due at 10 and, after a success at 10, the next at 110.
    makeKey(key, {{"TaskEnabled", 1},
                  {"TaskAbsoluteWindowBegin", kStart + 10},
                  {"TaskAbsoluteWindowEnd", kStart + 1000},
                  {"TaskAbsoluteWindowFrequency", 100}});
  }
};

TEST_F(TaskTest, ARunThatSucceedsWritesItsRecordsAndTheNextRun) {
  makeWindowTask("Tasks\\t");
  ScriptedTask task("Tasks\\t");
  EXPECT_EQ(number("Tasks\\t", "TaskNextRun"), kStart + 10);
  // The clock is still at kStart, ten seconds before the window, so nothing runs.
  task.run(0, 0, 0);
  EXPECT_EQ(task.runs, 0);

  clock_.advance(10);
  task.run(0, 0, 0);
  EXPECT_EQ(task.runs, 1);
  EXPECT_EQ(number("Tasks\\t", "TaskLastRun"), kStart + 10);
  EXPECT_EQ(number("Tasks\\t", "TaskCompleted"), kStart + 10);
  EXPECT_EQ(number("Tasks\\t", "TaskRunning"), 0);
  EXPECT_EQ(number("Tasks\\t", "TaskNextRun"), kStart + 110);
  EXPECT_EQ(task.queryTaskNextRun(kStart + 10), kStart + 110);
  // A next run that is not later than the time asked about does not count.
  EXPECT_EQ(task.queryTaskNextRun(kStart + 110), 0);
  // The clock has not moved since the run and the next one is at 110, so a second call does
  // nothing.
  task.run(0, 0, 0);
  EXPECT_EQ(task.runs, 1);
}

TEST_F(TaskTest, AFailedRunKeepsTheLastRunAndStaysDue) {
  makeWindowTask("Tasks\\t");
  // An old last run makes it visible that a failure leaves the record alone; a success would
  // replace it with kStart + 20.
  SysDB("Tasks\\t").setLong("TaskLastRun", kStart - 5000);
  ScriptedTask task("Tasks\\t");
  // A result other than 0 counts as a failure.
  task.result = 3;
  clock_.advance(20);
  task.run(0, 0, 0);
  EXPECT_EQ(task.runs, 1);
  EXPECT_EQ(number("Tasks\\t", "TaskLastRun"), kStart - 5000);
  EXPECT_EQ(number("Tasks\\t", "TaskCompleted"), 0);
  // The next run stays at 10, which is past at 20, so the next call tries again.
  EXPECT_EQ(number("Tasks\\t", "TaskNextRun"), kStart + 10);
  task.run(0, 0, 0);
  EXPECT_EQ(task.runs, 2);
}

TEST_F(TaskTest, ASignalRunsOnlyTheTasksThatRunOnSignals) {
  makeKey("Tasks\\signalled", {{"TaskEnabled", 1}, {"TaskRunViaSignal", 1}});
  makeKey("Tasks\\deaf", {{"TaskEnabled", 1}});
  ScriptedTask signalled("Tasks\\signalled");
  ScriptedTask deaf("Tasks\\deaf");
  // With no window there is no time to run at, which is stored as kNone.
  EXPECT_EQ(number("Tasks\\signalled", "TaskNextRun"), kNone);
  clock_.advance(100000);
  // Time alone does not run the signal task, and a signal does not run the other one.
  signalled.run(0, 0, 0);
  deaf.run(0, 0, 1);
  EXPECT_EQ(signalled.runs + deaf.runs, 0);
  signalled.run(0, 0, 1);
  EXPECT_EQ(signalled.runs, 1);
  EXPECT_EQ(number("Tasks\\signalled", "TaskNextRun"), kNone);
  // kNone is not passed on as a time: 0 means that no run lies ahead.
  EXPECT_EQ(signalled.queryTaskNextRun(0), 0);
}

TEST_F(TaskTest, ADisabledTaskNeverRuns) {
  makeWindowTask("Tasks\\t");
  SysDB("Tasks\\t").setLong("TaskEnabled", 0);
  SysDB("Tasks\\t").setLong("TaskRunViaSignal", 1);
  ScriptedTask task("Tasks\\t");
  clock_.advance(50);
  // Both reasons to run are there, a window open since 10 and a signal, and being disabled still
  // wins.
  task.run(0, 0, 1);
  EXPECT_EQ(task.runs, 0);
  // Takes effect without a reload; the window is still due at 50, so the next call runs the task.
  task.setEnabled(1);
  EXPECT_EQ(task.queryTaskEnabled(), 1);
  task.run(0, 0, 0);
  EXPECT_EQ(task.runs, 1);
}

TEST_F(TaskTest, StoredTimesAreUnsigned) {
  // A next run after 2038 is in the future, not a negative time long past.
  makeKey("Tasks\\later", {{"TaskEnabled", 1}, {"TaskNextRun", 0x90000000L}});
  // 0x90000000 is 2415919104, above the signed 32-bit limit of 2147483647. Read as signed it would
  // be -1879048192, and the task would be due at once.
  ScriptedTask later("Tasks\\later");
  later.run(0, 0, 0);
  EXPECT_EQ(later.runs, 0);

  makeKey("Tasks\\long", {{"TaskEnabled", 1},
                          {"TaskAbsoluteWindowBegin", kStart - 100},
                          {"TaskAbsoluteWindowEnd", 0xF0000000L},
                          {"TaskAbsoluteWindowFrequency", 50},
                          {"TaskLastRun", kStart}});
  ScriptedTask longWindow("Tasks\\long");
  // Read as a negative number, this end would lie before the window's begin and there would be no
  // next run. Unsigned, the last run plus the frequency gives kStart + 50.
  EXPECT_EQ(longWindow.queryTaskAbsoluteWindowEnd(), 0xF0000000L);
  EXPECT_EQ(number("Tasks\\long", "TaskNextRun"), kStart + 50);
  EXPECT_EQ(longWindow.queryTaskNextRun(kStart), kStart + 50);
}

TEST_F(TaskTest, AnInterruptedRunIsForgottenAtLoad) {
  makeWindowTask("Tasks\\t");
  // The mark a run leaves when its process ends before the run does; building the task clears it.
  SysDB("Tasks\\t").setLong("TaskRunning", 1);
  ScriptedTask task("Tasks\\t");
  EXPECT_EQ(number("Tasks\\t", "TaskRunning"), 0);
}

TEST_F(TaskTest, ValuesAreInheritedFromTheGroups) {
  makeKey("Tasks\\g", {{"TaskEnabled", 1}, {"TaskAbsoluteWindowFrequency", 100}});
  SysDB group("Tasks\\g");
  group.setString("Note", "from the group");
  // The mask is stored low byte first: 0x41, 0 reads as 0x41, with bits 0 and 6 set. The other
  // order would give 0x4100.
  const unsigned char days[] = {0x41, 0};
  group.setBinary("TaskPeriodicWindowDays", days, 2);
  makeKey("Tasks\\g\\sub", {{"TaskAbsoluteWindowFrequency", 200}});
  makeKey("Tasks\\g\\sub\\t", {{"TaskNextRun", kNone}});
  // Parents are passed as plain pointers, so they are declared first and destroyed last.
  ScriptedTask top("Tasks\\g");
  ScriptedTask middle("Tasks\\g\\sub", &top);
  ScriptedTask task("Tasks\\g\\sub\\t", &middle);

  // The nearest value wins: 200 from "sub" hides the 100 of "g". TaskEnabled comes from two levels
  // up, and a value found nowhere reads as 0.
  EXPECT_EQ(task.getLongFromTree("TaskAbsoluteWindowFrequency"), 200);
  EXPECT_EQ(task.getLongFromTree("TaskEnabled"), 1);
  EXPECT_EQ(task.getLongFromTree("TaskAbsoluteWindowBegin"), 0);
  // The stored kNone comes back unsigned, as 4294967295, where SysDB::getLong() gives -1 for the
  // same bits.
  EXPECT_EQ(task.getLongFromTree("TaskNextRun"), 0xFFFFFFFFL);
  char* note = task.getStringFromTree("Note");
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(note, "from the group");
  // Strings and blobs from the tree belong to the caller and go back with free.
  std::free(note);
  EXPECT_EQ(task.getStringFromTree("Missing"), nullptr);
  unsigned long size = 0;
  void* mask = task.getBinaryFromTree("TaskPeriodicWindowDays", &size);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(size, 2u);
  std::free(mask);
  EXPECT_EQ(task.queryTaskPeriodicWindowDays(), 0x41);
  EXPECT_EQ(task.queryTaskEnabled(), 1);
  EXPECT_EQ(task.queryParent(), &middle);

  EXPECT_EQ(task.queryFullKey(), "Tasks\\g\\sub\\t");
  EXPECT_EQ(task.findKeyOwner("Tasks\\g\\sub\\t"), &task);
  // A single task answers for its own key only, not for its parent's.
  EXPECT_EQ(task.findKeyOwner("Tasks\\g\\sub"), nullptr);
}

TEST_F(TaskTest, TheBaseOperationsWarn) {
  MessageManagerStart();
  makeKey("Tasks\\t", {{"TaskEnabled", 1}, {"TaskRunViaSignal", 1}});
  SingleTask plain(nullptr, new SysDB("Tasks\\t"));
  // The cast picks the overload that takes a task; the other one takes a member's name.
  plain.registerNewMember(static_cast<AsyncTask*>(nullptr));
  plain.registerNewMember(LiteString("x"));
  plain.deRegisterMember(nullptr);
  plain.run(0, 0, 1);
  // The base runFunction() only warns, and such a run does not count as a success.
  EXPECT_EQ(number("Tasks\\t", "TaskLastRun"), 0);
  std::string text = log();
  EXPECT_NE(text.find("AsyncTask::registerNewMember(): Inappropriate call to routine!"),
            std::string::npos);
  EXPECT_NE(text.find("AsyncTask::deRegisterMember(): Inappropriate call to routine!"),
            std::string::npos);
  EXPECT_NE(text.find("SingleTask::runFunction() invoked and not overridden!"), std::string::npos);
}

TEST_F(TaskTest, AMultithreadedRunGoesToThePoolOnceAtATime) {
  makeWindowTask("Tasks\\t");
  ScriptedTask task("Tasks\\t");
  // Held before the dispatch, so the run is sure to be in progress for the checks that follow.
  task.hold(true);
  clock_.advance(10);
  // The first argument sends the work to the pool and the call returns. On this thread it would
  // wait forever for the release further down.
  task.run(1, 0, 0);
  waitUntil([&] { return task.runs == 1; });
  EXPECT_EQ(number("Tasks\\t", "TaskRunning"), 1);
  // The task's lock is free while it works, and it is not dispatched a second time.
  EXPECT_EQ(task.queryTaskNextRun(0), kStart + 10);
  // The next run is still 10, so the task looks due; it is left alone because it is running, and
  // the count stays at 1.
  task.run(1, 0, 0);
  task.hold(false);
  // The two records below are read without another wait, so this relies on their being written
  // before TaskRunning goes back to 0.
  waitUntil([&] { return number("Tasks\\t", "TaskRunning") == 0; });
  EXPECT_EQ(task.runs, 1);
  EXPECT_EQ(number("Tasks\\t", "TaskLastRun"), kStart + 10);
  EXPECT_EQ(number("Tasks\\t", "TaskNextRun"), kStart + 110);
  // The pool ends while the task it worked on still exists.
  TaskManagerThreadElement::destroyPool();
}

TEST_F(TaskTest, TheFactoryLoadsTasksFromTheInstallPathOnly) {
  MessageManagerStart();
  // Refused are empty and null names, an unknown library, a name with path parts, a missing entry
  // and an entry that makes no task. The path ends in the same library name that loads when given
  // alone.
  struct Case {
    const char* library;
    const char* entry;
  } refused[] = {{"", "MakeTestTask"},
                 {"upqtesttasks", ""},
                 {nullptr, "MakeTestTask"},
                 {"nolib", "MakeTestTask"},
                 {"../JVC/upqtesttasks", "MakeTestTask"},
                 {"upqtesttasks", "Missing"},
                 {"upqtesttasks", "MakeNoTask"}};
  for (const Case& c : refused) {
    // A refused create() leaves the store with the caller, so the unique_ptr frees it. A
    // successful one takes it over, as with the plain new further down.
    auto store = std::make_unique<SysDB>("Tasks\\t");
    EXPECT_EQ(TaskFactory::create(c.library, c.entry, nullptr, store.get()), nullptr)
        << (c.library ? c.library : "(null)") << "." << c.entry;
  }
  // The name is accepted with ".dll" as well as without it.
  std::unique_ptr<AsyncTask> made(
      TaskFactory::create("upqtesttasks.dll", "MakeTestTask", nullptr, new SysDB("Tasks\\t")));
  EXPECT_NE(made, nullptr);
  std::string text = log();
  // The codes tell the two failures apart: rc = 1 when the library does not load, rc = 0 when it
  // loads but lacks the entry.
  EXPECT_NE(text.find("TaskFactory()::create(): load module nolib rc = 1"), std::string::npos);
  EXPECT_NE(text.find("TaskFactory()::create(): load module upqtesttasks.Missing rc = 0"),
            std::string::npos);
}

TEST_F(TaskTest, WithoutAFactoryNothingIsMade) {
  TaskFactory::terminate();
  auto store = std::make_unique<SysDB>("Tasks\\t");
  EXPECT_EQ(TaskFactory::create("upqtesttasks", "MakeTestTask", nullptr, store.get()), nullptr);
  // Set up again, so that the fixture's destructor has a factory to end.
  TaskFactory::initialize();
}

class GroupTaskTest : public TaskTest {
 protected:
  // The members take TaskEnabled and the window's end from the group and bring only their own
  // begin. "broken" names a library that does not load.
  GroupTaskTest() {
    makeKey("Tasks\\g",
            {{"TaskIsGroup", 1}, {"TaskEnabled", 1}, {"TaskAbsoluteWindowEnd", kStart + 10000}});
    makeTestTask("Tasks\\g\\a", {{"TaskAbsoluteWindowBegin", kStart + 300}});
    makeTestTask("Tasks\\g\\b", {{"TaskAbsoluteWindowBegin", kStart + 200}});
    makeKey("Tasks\\g\\broken");
    SysDB("Tasks\\g\\broken").setString("TaskDLLname", "nolib");
    SysDB("Tasks\\g\\broken").setString("TaskDLLentry", "MakeTestTask");
  }
};

TEST_F(GroupTaskTest, AGroupRunsItsMembersAndSleepsUntilTheEarliest) {
  MessageManagerStart();
  std::unique_ptr<AsyncTask> group(TaskFactory::build("Tasks\\g", nullptr));
  ASSERT_NE(dynamic_cast<GroupTask*>(group.get()), nullptr);
  // The smaller of 300 and 200.
  EXPECT_EQ(group->queryTaskNextRun(kStart), kStart + 200);
  AsyncTask* a = group->findKeyOwner("Tasks\\g\\a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->queryFullKey(), "Tasks\\g\\a");
  EXPECT_EQ(a->queryParent(), group.get());
  EXPECT_EQ(group->findKeyOwner("Tasks\\g"), group.get());
  // A member that can't be made is logged and left out; the rest of the group still works.
  EXPECT_EQ(group->findKeyOwner("Tasks\\g\\broken"), nullptr);

  clock_.advance(200);
  group->run(0, 0, 0);
  EXPECT_EQ(runs("Tasks\\g\\b"), 1);
  EXPECT_EQ(runs("Tasks\\g\\a"), 0);
  // b's next run lies past the window's end; a is the earliest left.
  EXPECT_EQ(group->queryTaskNextRun(kStart + 200), kStart + 300);
  // At 300 the run of "a" is no longer later than the time asked about, so nothing is left.
  EXPECT_EQ(group->queryTaskNextRun(kStart + 300), 0);
  EXPECT_NE(log().find("GroupTask::GroupTask() Unable to create task! Key=broken"),
            std::string::npos);
}

TEST_F(GroupTaskTest, MembersComeAndGo) {
  MessageManagerStart();
  std::unique_ptr<AsyncTask> group(TaskFactory::build("Tasks\\g", nullptr));
  makeTestTask("Tasks\\g\\c", {{"TaskAbsoluteWindowBegin", kStart + 100}});
  // The member is named relative to the group, and its key has to be written before the call.
  group->registerNewMember(LiteString("c"));
  ASSERT_NE(group->findKeyOwner("Tasks\\g\\c"), nullptr);
  EXPECT_EQ(group->queryTaskNextRun(kStart), kStart + 100);
  // A name without a key and a null pointer are logged and change nothing in the group.
  group->registerNewMember(LiteString("missing"));
  group->registerNewMember(static_cast<AsyncTask*>(nullptr));
  group->deRegisterMember(group->findKeyOwner("Tasks\\g\\c"));
  EXPECT_EQ(group->findKeyOwner("Tasks\\g\\c"), nullptr);
  // With "c" gone its 100 no longer counts, and "b" at 200 is the earliest again.
  EXPECT_EQ(group->queryTaskNextRun(kStart), kStart + 200);
  std::string text = log();
  EXPECT_NE(text.find("GroupTask::registerNewMember() Unable to create task! Key=missing"),
            std::string::npos);
  EXPECT_NE(text.find("GroupTask::registerNewMember() Called with null pointer"),
            std::string::npos);
}

}  // namespace
