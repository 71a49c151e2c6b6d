// TaskFactory: builds scheduled tasks. A task is made by an exported entry of a task library,
// which is loaded from the install path on first use and stays loaded until terminate().
#pragma once

#include "UpqExport.h"

class AsyncTask;
class SysDB;

class UPQ_EXPORT TaskFactory {
 public:
  // A task library's entry: the new task, which takes the store, or null.
  using Entry = AsyncTask* (*)(AsyncTask* parent, SysDB* store);

  // Creates the one factory when there is none.
  static void initialize();
  // Deletes the factory, unloading every library it loaded. No task they made may be left.
  static void terminate();
  // The task made by the library's entry; null, with a warning when a library or entry is
  // missing, when either name is empty, or without a factory. The store is the task's when a
  // task is returned, else still the caller's.
  static AsyncTask* create(const char* library, const char* entry, AsyncTask* parent, SysDB* store);
  // The group (TaskIsGroup not 0) or the task ("TaskDLLname", "TaskDLLentry") whose key, below
  // the framework's key, is given; null when it cannot be built.
  static AsyncTask* build(const char* key, AsyncTask* parent);
};
