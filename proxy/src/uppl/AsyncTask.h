// AsyncTask: a scheduled task or group of tasks, kept in the registry below "Tasks" of the
// framework's key. Values the task does not have itself are inherited from its group, and
// from that group's group, up to the top.
#pragma once

#include "AMutex.h"
#include "LiteString.h"
#include "UpqExport.h"

class SysDB;

class UPQ_EXPORT AsyncTask {
 public:
  // Takes the store of the task's key.
  AsyncTask(AsyncTask* parent, SysDB* store);
  virtual ~AsyncTask();
  AsyncTask(const AsyncTask&) = delete;
  AsyncTask& operator=(const AsyncTask&) = delete;

  // Runs the task when it is due (or signalled and it runs on signals).
  virtual void run(int multithreaded, int reserved, int signalled) = 0;
  // The earliest next run later than `after`; 0 when there is none.
  virtual long queryTaskNextRun(long after) = 0;
  // The task whose key (as queryFullKey gives it) this is, from this task down; null if none.
  virtual AsyncTask* findKeyOwner(const LiteString& key) = 0;
  // Groups take members; here they only log a warning.
  virtual void registerNewMember(AsyncTask* task);
  virtual void registerNewMember(const LiteString& key);
  virtual void deRegisterMember(AsyncTask* task);
  // Reads the task's values again; here it only logs a warning.
  virtual void reloadTask();

  void setEnabled(int enabled);
  int queryTaskEnabled();
  AsyncTask* queryParent() const { return parent_; }
  void setParent(AsyncTask* parent) { parent_ = parent; }
  // The store's name ("Tasks\group\task"); empty, with a warning in the trace, without one.
  LiteString queryFullKey() const;

  // Inherited values: from the nearest key, from this task up, that has the value. A number
  // reads as the unsigned 32-bit value stored (0 when no key has it); texts and binary data
  // are malloc() copies the caller frees, null when no key has them.
  long getLongFromTree(const char* value) const;
  char* getStringFromTree(const char* value) const;
  void* getBinaryFromTree(const char* value, unsigned long* size) const;

 protected:
  SysDB* store() const { return store_; }

  // Serialises the task's runs, next-run queries and reloads.
  AMutex lock_;
  int enabled_ = 0;

 private:
  // The store of the nearest key, from this task up, that has the value; null if none.
  SysDB* holderOf(const char* value) const;

  SysDB* store_;
  AsyncTask* parent_;
};
