/*
 * Carries out each operation by passing it on to the members, which may be groups themselves, so
 * runs, next-run queries and key searches go down the tree depth first. The lock guards the member
 * list and is held while the members run, so adding or removing a member from another thread waits
 * for the pass to end.
 */
#include "GroupTask.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AAutoMutex.h"
#include "SysDB.h"
#include "SysDBKeyIterator.h"
#include "TaskFactory.h"
#include "TaskLog.h"

GroupTask::GroupTask(AsyncTask* parent, SysDB* store) : AsyncTask(parent, store) {
  SysDBKeyIterator subkeys(*store);
  while (char* subkey = subkeys.next()) {
    addMember(subkey, "GroupTask::GroupTask() Unable to create task! Key=%s");
    // The name is ours to free, and addMember() has copied it into the full key by now.
    std::free(subkey);
  }
}

GroupTask::~GroupTask() {
  for (AsyncTask* member : members_) delete member;
}

void GroupTask::addMember(const char* subkey, const char* context) {
  // A group with full key "x\y" builds its subkey "z" from "x\y\z".
  std::string key = std::string(queryFullKey()) + "\\" + subkey;
  AsyncTask* task = TaskFactory::build(key.c_str(), this);
  if (!task) {
    warnTask(context, subkey);
    return;
  }
  members_.push_back(task);
}

void GroupTask::run(int multithreaded, int reserved, int signalled) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  for (AsyncTask* member : members_) member->run(multithreaded, reserved, signalled);
}

long GroupTask::queryTaskNextRun(long after) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  long earliest = 0;
  for (AsyncTask* member : members_) {
    long next = member->queryTaskNextRun(after);
    // 0 means no next run and must not win as the smallest: answers of 0, 500 and 300 give 300.
    if (next && (!earliest || next < earliest)) earliest = next;
  }
  return earliest;
}

AsyncTask* GroupTask::findKeyOwner(const LiteString& key) {
  if (queryFullKey() == key) return this;
  lock_.lock();
  AAutoMutex unlock(&lock_);
  for (AsyncTask* member : members_) {
    if (AsyncTask* owner = member->findKeyOwner(key)) return owner;
  }
  return nullptr;
}

void GroupTask::registerNewMember(AsyncTask* task) {
  if (!task) {
    warnTask("GroupTask::registerNewMember() Called with null pointer");
    return;
  }
  lock_.lock();
  members_.push_back(task);
  lock_.unlock();
  // Done after the unlock, so the group's lock is not held during the call into the task.
  task->setParent(this);
}

void GroupTask::registerNewMember(const LiteString& key) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  addMember(key, "GroupTask::registerNewMember() Unable to create task! Key=%s");
}

void GroupTask::deRegisterMember(AsyncTask* task) {
  // A task that is no member is left alone. The delete comes after unlinkMember() has released the
  // lock.
  if (unlinkMember(task)) delete task;
}

// On true the caller owns the task; its parent link is not changed here.
bool GroupTask::unlinkMember(AsyncTask* task) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  auto found = std::find(members_.begin(), members_.end(), task);
  if (found == members_.end()) return false;
  members_.erase(found);
  return true;
}
