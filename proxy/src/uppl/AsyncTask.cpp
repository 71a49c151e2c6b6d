/*
 * Gives tasks their enabled flag, their key name and values inherited along the chain of parents.
 * The typed getters share holderOf(), which picks the store to read from. A task owns its store
 * but not its parent, so a parent must outlive the lookups made through its members.
 */
#include "AsyncTask.h"

#include <cstdint>

#include "FrameworkLog.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "SysDB.h"
#include "TaskLog.h"

AsyncTask::AsyncTask(AsyncTask* parent, SysDB* store) : store_(store), parent_(parent) {}

AsyncTask::~AsyncTask() {
  delete store_;
}

void AsyncTask::registerNewMember(AsyncTask*) {
  // The defaults for tasks that are not groups: they warn and change nothing.
  warnTask("AsyncTask::registerNewMember(): Inappropriate call to routine!");
}

void AsyncTask::registerNewMember(const LiteString&) {
  warnTask("AsyncTask::registerNewMember(): Inappropriate call to routine!");
}

void AsyncTask::deRegisterMember(AsyncTask*) {
  warnTask("AsyncTask::deRegisterMember(): Inappropriate call to routine!");
}

void AsyncTask::reloadTask() {
  warnTask("AsyncTask::reloadTask(): Inappropriate call to routine!");
}

void AsyncTask::setEnabled(int enabled) {
  // The mutex is not recursive, so a caller already holding lock_ gets an exception here.
  lock_.lock();
  enabled_ = enabled;
  lock_.unlock();
}

int AsyncTask::queryTaskEnabled() {
  lock_.lock();
  int enabled = enabled_;
  lock_.unlock();
  return enabled;
}

LiteString AsyncTask::queryFullKey() const {
  if (!store_) {
    LogWhenWanted(miqTraceOptions, MIQRecord::TYPE_WARNING, MIQRecord::AREA_TASKMGR,
                  "AsyncTask::queryFullKey(): No SysDB Object");
    return LiteString();
  }
  return LiteString(store_->getBaseKey());
}

SysDB* AsyncTask::holderOf(const char* value) const {
  for (const AsyncTask* task = this; task; task = task->parent_) {
    // Tests for existence, not content: a task's own 0 or empty text still hides its group's
    // value. Tasks without a store are passed over.
    if (task->store_ && task->store_->valueExists(value)) return task->store_;
  }
  return nullptr;
}

long AsyncTask::getLongFromTree(const char* value) const {
  SysDB* holder = holderOf(value);
  // The step through uint32_t prevents sign extension: a stored 0xFFFFFFFF reads as 4294967295,
  // not -1, where long has 64 bits.
  return holder ? static_cast<long>(static_cast<uint32_t>(holder->getLong(value))) : 0;
}

char* AsyncTask::getStringFromTree(const char* value) const {
  SysDB* holder = holderOf(value);
  return holder ? holder->getString(value) : nullptr;
}

void* AsyncTask::getBinaryFromTree(const char* value, unsigned long* size) const {
  SysDB* holder = holderOf(value);
  // When no key has the value, size is left unwritten.
  return holder ? holder->getBinary(value, size) : nullptr;
}
