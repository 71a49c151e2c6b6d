// A task library for the scheduler's tests. Its tasks count their runs by key, fail when their
// key's "TestResult" is not 0, and wait while the test holds them.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "SingleTask.h"
#include "SysDB.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex mutex;
std::condition_variable released;
std::map<std::string, int> runs;
bool held = false;

class TestTask : public SingleTask {
 public:
  using SingleTask::SingleTask;

  TaskReturnValue runFunction() override {
    std::unique_lock hold(mutex);
    ++runs[std::string(queryFullKey())];
    released.notify_all();
    released.wait(hold, [] { return !held; });
    return static_cast<TaskReturnValue>(store()->getLong("TestResult"));
  }
};

}  // namespace

TEST_EXPORT AsyncTask* MakeTestTask(AsyncTask* parent, SysDB* store) {
  return new TestTask(parent, store);
}

TEST_EXPORT AsyncTask* MakeNoTask(AsyncTask*, SysDB*) {
  return nullptr;
}

TEST_EXPORT int TestTaskRuns(const char* key) {
  std::lock_guard hold(mutex);
  return runs[key];
}

TEST_EXPORT void ResetTestTasks() {
  std::lock_guard hold(mutex);
  runs.clear();
  held = false;
}

// While held, runs wait inside runFunction.
TEST_EXPORT void HoldTestTasks(int hold) {
  std::lock_guard guard(mutex);
  held = hold != 0;
  released.notify_all();
}
