// SingleTask: a scheduled task that runs code. Task libraries derive their tasks from it and
// override runFunction. Its own key holds the run records:
//   "TaskNextRun"   the next run; none = 0xFFFFFFFF (stored times are unsigned 32-bit);
//   "TaskLastRun"   when the last successful run started, 0 = never;
//   "TaskRunning"   1 while a run is in progress;
//   "TaskCompleted" when the last successful run ended; 0 while running and after a failure.
// A failed run keeps the previous "TaskLastRun" and the task stays due.
#pragma once

#include "AsyncTask.h"
#include "TaskWindow.h"
#include "UpqExport.h"

using TaskReturnValue = int;

class UPQ_EXPORT SingleTask : public AsyncTask {
 public:
  // Reads the task's values and computes its next run; a run the process did not finish
  // (TaskRunning still 1) is forgotten.
  SingleTask(AsyncTask* parent, SysDB* store);
  ~SingleTask() override;

  // Runs the task when it is enabled and due (its next run has come, or signalled when it
  // runs on signals): on this thread, or multithreaded on the "Task Manager Pool" unless a
  // run is still in progress there.
  void run(int multithreaded, int reserved, int signalled) override;
  long queryTaskNextRun(long after) override;
  AsyncTask* findKeyOwner(const LiteString& key) override;
  // Reads the inherited values (windows, frequencies, days, run on signals, enabled) and
  // writes the next run.
  void reloadTask() override;
  // The task's work: 0 on success. This one logs that it was not overridden and fails.
  virtual TaskReturnValue runFunction();

  // These change or read the fields only.
  void setTaskAbsoluteFrequency(long seconds);
  void setTaskAbsoluteWindow(long begin, long end);
  void setTaskPeriodicFrequency(long seconds);
  void setTaskPeriodicWindowTime(long begin, long end);
  void setTaskPeriodicWindowDays(unsigned char mask);
  long queryTaskAbsoluteWindowBegin();
  long queryTaskAbsoluteWindowEnd();
  long queryTaskAbsoluteWindowFrequency();
  long queryTaskPeriodicWindowTimeBegin();
  long queryTaskPeriodicWindowTimeEnd();
  long queryTaskPeriodicWindowFrequency();
  // 0 without a mask.
  unsigned char queryTaskPeriodicWindowDays();

 private:
  class PoolRun;

  // A run's records around runFunction, under the task's lock. beginRun returns the last run
  // to put back if the run fails.
  long beginRun();
  void endRun(TaskReturnValue result, long previousLastRun);
  // The part of a multithreaded run that happens on the pool.
  void runOnPool();
  void calculateNextRun();
  // Reads a time of the task's own key as stored (unsigned), TaskWindow::kNone for none.
  long readTime(const char* value) const;
  void writeTime(const char* value, long time);
  template <typename T>
  T locked(const T& field);

  TaskWindow window_;
  int runViaSignal_ = 0;
};
