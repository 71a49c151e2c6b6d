/*
 * Starts threads by filling a ThreadRecord and handing it to the ThreadRegistry, which returns the
 * id kept here. The object itself holds only that id: waiting goes back to the registry with it,
 * and destroying the object does not touch the thread.
 */
#include "AThread.h"

#include "ThreadRegistry.h"
#include "UpqException.h"

AThread::AThread(Entry entry, void* argument, int joinable) {
  start(entry, argument, joinable);
}

AThread::AThread(const AMemFnBase& entry, void* argument, int joinable) {
  start(entry, argument, joinable);
}

namespace {

std::unique_ptr<ThreadRecord> newRecord(void* argument, int joinable) {
  auto record = std::make_unique<ThreadRecord>();
  record->argument = argument;
  // Only bit 0 counts: 3 makes the thread joinable, 2 does not.
  if (joinable & 1) record->flags |= ThreadRecord::kJoinable;
  return record;
}

}  // namespace

void AThread::start(Entry entry, void* argument, int joinable) {
  auto record = newRecord(argument, joinable);
  record->entry = entry;
  // Assigned only on success; a second start replaces the id, after which the earlier thread is
  // reachable only through waitfor().
  id_ = ThreadRegistry::instance().start(std::move(record));
}

void AThread::start(const AMemFnBase& entry, void* argument, int joinable) {
  auto record = newRecord(argument, joinable);
  // The record owns the clone.
  record->memberEntry.reset(entry.clone());
  id_ = ThreadRegistry::instance().start(std::move(record));
}

AThreadId AThread::id() const {
  if (!id_.isValid()) throw UpqUserException("AThread::id: no thread was started.");
  return id_;
}

long AThread::wait() {
  return waitfor(id());
}

long AThread::waitfor(const AThreadId& id) {
  return ThreadRegistry::instance().join(id);
}

void AThread::endCurrent(long exitCode) {
  // On a thread the framework did not start this reports the fact and raises.
  if (!ThreadRegistry::isFrameworkThread()) ThreadRegistry::instance().ended(exitCode);
  throw ThreadExit{exitCode};
}
