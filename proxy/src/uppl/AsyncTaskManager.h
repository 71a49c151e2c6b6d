// AsyncTaskManager: the scheduler of the tasks below "Tasks". Its thread waits until the
// plug-ins are loaded, makes its first pass 5 seconds after it started, and then runs every
// due task in passes, sleeping between them until the earliest next run, a minute at most,
// or until it is signalled. Setting "TaskManager" "RunMultiThreaded" = "Yes" (written when
// missing) runs the tasks on the "Task Manager Pool".
//
// Keys given to the single-task operations are relative to the framework's key
// ("Tasks\group\task"). Tasks taken out of the tree (by reload or deleteTask) may still run on
// the pool, so they are kept until the manager is deleted.
#pragma once

#include <memory>
#include <vector>

#include "ACondVar.h"
#include "AMutex.h"
#include "AThread.h"
#include "MIQEventSemaphore.h"
#include "UpqExport.h"

class AsyncTask;
class LiteString;
class SysDB;

class UPQ_EXPORT AsyncTaskManager {
 public:
  // Loads the settings and the tasks; the thread is not started yet.
  AsyncTaskManager();
  // Deletes every task; the caller has terminated the thread and destroyed the pool first.
  ~AsyncTaskManager();
  AsyncTaskManager(const AsyncTaskManager&) = delete;
  AsyncTaskManager& operator=(const AsyncTaskManager&) = delete;

  // Starts the scheduler thread and returns once it runs.
  void start();
  // Stops the scheduler thread and returns once it has ended.
  void terminate();
  // Reads the settings and builds the task tree again.
  void reload();
  // Makes the thread pass at once, running the tasks that run on signals.
  void signal();

  // Builds the task of that key into the tree (below its group when the group is loaded).
  void addTask(const char* key);
  // Takes the task of that key out of the tree.
  void deleteTask(const char* key);
  // Makes the task of that key read its values again, and passes.
  void reloadTask(const char* key);
  // Moves the task of that key below the group of the new parent key ("Tasks": the top).
  void moveTask(const char* key, const char* newParentKey);

 private:
  static long threadEntry(void* manager);
  long run();
  // Runs the top-level tasks once; the deadline of the next pass.
  long pass(long now);
  void readMultithreaded();
  // The task of that key, or null; under the manager's lock.
  AsyncTask* findOwner(const LiteString& key);
  // Takes the task out of its group or the top list, without deleting it.
  std::unique_ptr<AsyncTask> detach(AsyncTask* task);
  void wake() { wake_.broadcast(); }

  AMutex lock_;
  ACondVar wake_{lock_};
  int signal_ = 0;
  int stop_ = 0;
  int multithreaded_ = 0;
  // Passed as the second argument of every task's run.
  int reserved_ = 0;
  std::unique_ptr<SysDB> store_;
  std::vector<std::unique_ptr<AsyncTask>> tasks_;
  std::vector<std::unique_ptr<AsyncTask>> retired_;
  MIQEventSemaphore started_;
  AThread thread_;
  bool running_ = false;
};
