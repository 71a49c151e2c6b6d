/*
 * Runs the tasks found below the "Tasks" key from one thread and lets other threads change the
 * set. The thread sleeps until the earliest next run, a signal or a stop, then makes a pass over
 * the top-level tasks. lock_ guards the task list and the flags, and is held during a pass, so
 * changes wait for it to finish. Tasks that are replaced or deleted move to retired_ instead of
 * being destroyed at once.
 */
#include "AsyncTaskManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AAutoMutex.h"
#include "FrameworkClock.h"
#include "FrameworkLog.h"
#include "GroupTask.h"
#include "IniDatabaseFunctions.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "SysDB.h"
#include "SysDBKeyIterator.h"
#include "TaskFactory.h"

namespace {

constexpr long kFirstPassDelay = 5;
constexpr long kLongestSleep = 60;

}  // namespace

AsyncTaskManager::AsyncTaskManager() {
  reload();
}

AsyncTaskManager::~AsyncTaskManager() = default;

void AsyncTaskManager::start() {
  thread_.start(threadEntry, this, 1);
  // Returns only once the new thread is running.
  started_.wait(-1);
  running_ = true;
}

void AsyncTaskManager::terminate() {
  if (!running_) return;
  lock_.lock();
  stop_ = 1;
  wake();
  // Released before the join: the thread needs lock_ to see stop_ and leave its loop.
  lock_.unlock();
  thread_.wait();
  running_ = false;
}

long AsyncTaskManager::threadEntry(void* manager) {
  return static_cast<AsyncTaskManager*>(manager)->run();
}

long AsyncTaskManager::run() {
  // Taken before the wait for the plug-ins, so their loading counts towards the delay: begun at
  // 100, the first pass is due at 105, or at once if loading lasts until 110.
  long begun = FrameworkClock::current().now();
  started_.post();
  miqAllPluginsLoaded->wait(-1);
  const char* proceeding = "AsyncTaskManager::run() All plugins loaded, proceeding.";
  LogWhenWanted(miqLogOptions, MIQRecord::TYPE_GENERAL, MIQRecord::AREA_TASKMGR, proceeding);
  LogWhenWanted(miqTraceOptions, MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_TASKMGR, proceeding);
  // Already past when loading the plug-ins took longer.
  long deadline = begun + kFirstPassDelay;
  lock_.lock();
  while (!stop_) {
    // Cleared before sleeping, so each signal forces one pass. A wake without signal_ or stop_
    // only repeats the test and sleeps on.
    signal_ = 0;
    FrameworkClock& clock = FrameworkClock::current();
    while (!signal_ && !stop_ && clock.now() < deadline) clock.waitUntil(wake_, deadline);
    if (!stop_) deadline = pass(clock.now());
  }
  // Lets a later start() run the loop again.
  stop_ = 0;
  lock_.unlock();
  return 0;
}

long AsyncTaskManager::pass(long now) {
  long deadline = now + kLongestSleep;
  for (auto& task : tasks_) {
    task->run(multithreaded_, reserved_, signal_);
    // Tasks without a next run, or whose next run has passed (a failed run), do not count.
    long next = task->queryTaskNextRun(now);
    // 0 means no next run and must not enter the minimum, or the thread would never sleep. At
    // 1000, next runs of 1030, 0 and 1200 give 1030; without the first, the limit of 1060 holds.
    if (next) deadline = std::min(deadline, next);
  }
  return deadline;
}

void AsyncTaskManager::readMultithreaded() {
  LiteString value;
  GetValueString("TaskManager", "RunMultiThreaded", value);
  if (value.isEmpty()) {
    // Writes the default back, so the setting becomes visible in the store.
    SetValue("TaskManager", "RunMultiThreaded", "Yes");
    value = "Yes";
  }
  multithreaded_ = value == "Yes";
}

void AsyncTaskManager::reload() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  readMultithreaded();
  store_ = std::make_unique<SysDB>("Tasks");
  // Kept alive in retired_, so pointers to the old tasks stay valid after the reload.
  for (auto& task : tasks_) retired_.push_back(std::move(task));
  tasks_.clear();
  TaskFactory::initialize();
  SysDBKeyIterator subkeys(*store_);
  while (char* subkey = subkeys.next()) {
    std::string key = std::string(store_->getBaseKey()) + "\\" + subkey;
    std::free(subkey);
    // A key for which the factory builds no task is skipped.
    if (AsyncTask* task = TaskFactory::build(key.c_str(), nullptr)) tasks_.emplace_back(task);
  }
}

void AsyncTaskManager::signal() {
  lock_.lock();
  signal_ = 1;
  wake();
  lock_.unlock();
}

// The caller must hold lock_. Each top-level task searches its own subtree, and the first match
// wins.
AsyncTask* AsyncTaskManager::findOwner(const LiteString& key) {
  for (auto& task : tasks_) {
    if (AsyncTask* owner = task->findKeyOwner(key)) return owner;
  }
  return nullptr;
}

// Unlinks a task from its group or from the top level and passes ownership to the caller. Null
// means nothing was unlinked and ownership is unchanged. The task's parent pointer is not reset
// here.
std::unique_ptr<AsyncTask> AsyncTaskManager::detach(AsyncTask* task) {
  if (AsyncTask* parent = task->queryParent()) {
    auto* group = dynamic_cast<GroupTask*>(parent);
    if (!group || !group->unlinkMember(task)) return nullptr;
    return std::unique_ptr<AsyncTask>(task);
  }
  auto found = std::find_if(tasks_.begin(), tasks_.end(),
                            [task](const auto& top) { return top.get() == task; });
  if (found == tasks_.end()) return nullptr;
  // Moved out first, because erasing the element would otherwise delete the task.
  std::unique_ptr<AsyncTask> detached = std::move(*found);
  tasks_.erase(found);
  return detached;
}

void AsyncTaskManager::addTask(const char* key) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  std::string path = key ? key : "";
  size_t cut = path.rfind('\\');
  // With the base key "Tasks", "Tasks\Night\Copy" splits into the parent "Tasks\Night" and the
  // name "Copy", which the parent registers. A key without a backslash or with an unknown parent
  // adds nothing.
  if (cut != std::string::npos) {
    std::string parentKey = path.substr(0, cut);
    if (parentKey == store_->getBaseKey()) {
      if (AsyncTask* task = TaskFactory::build(path.c_str(), nullptr)) tasks_.emplace_back(task);
    } else if (AsyncTask* parent = findOwner(parentKey.c_str())) {
      parent->registerNewMember(LiteString(path.substr(cut + 1).c_str()));
    }
  }
  wake();
}

void AsyncTaskManager::deleteTask(const char* key) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  if (AsyncTask* owner = findOwner(key)) {
    if (auto task = detach(owner)) retired_.push_back(std::move(task));
  }
  wake();
}

void AsyncTaskManager::reloadTask(const char* key) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  if (AsyncTask* owner = findOwner(key)) {
    owner->reloadTask();
    // Forces a pass now, since the new values may make the task due earlier than the current
    // deadline.
    signal_ = 1;
  }
  wake();
}

void AsyncTaskManager::moveTask(const char* key, const char* newParentKey) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  AsyncTask* task = findOwner(key);
  bool toTop = std::string(newParentKey ? newParentKey : "") == store_->getBaseKey();
  auto* group = toTop ? nullptr : dynamic_cast<GroupTask*>(findOwner(newParentKey));
  // A group cannot move below itself.
  bool intoItself = false;
  // The walk starts at the target group itself, so moving a group into itself is refused as well
  // as into a descendant.
  for (AsyncTask* above = group; above; above = above->queryParent()) intoItself |= above == task;
  if (task && (toTop || group) && !intoItself) {
    // Detached only after all checks, so a refused move leaves the task where it was.
    if (auto moved = detach(task)) {
      if (group) {
        group->registerNewMember(moved.release());
      } else {
        // Without this the task would still inherit values from its former group.
        moved->setParent(nullptr);
        tasks_.push_back(std::move(moved));
      }
    }
  }
  wake();
}
