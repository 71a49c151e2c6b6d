/*
 * Starts detached threads and gives them a join of its own. start() runs trampoline() on the new
 * thread and enters its record in running_; ended() removes it and, for a joinable thread, parks
 * it in finishedThreads_ until join() has collected the exit code. mutex_ guards both maps, while
 * a short-lived mutex and condition in start() cover only the handshake.
 */
#include "ThreadRegistry.h"

#include <pthread.h>

#include <exception>
#include <iostream>

#include "AAutoMutex.h"
#include "AThreadTypeBase.h"
#include "ThreadExceptionReport.h"
#include "UpqException.h"

namespace {

constexpr size_t kStackSize = 256 * 1024;

// Set on the threads the registry started.
thread_local bool frameworkThread = false;

}  // namespace

ThreadRegistry& ThreadRegistry::instance() {
  // Never destroyed: detached threads may still end while the process exits.
  static ThreadRegistry* registry = new ThreadRegistry;
  return *registry;
}

bool ThreadRegistry::isFrameworkThread() {
  return frameworkThread;
}

AThreadId ThreadRegistry::start(std::unique_ptr<ThreadRecord> record) {
  AMutex startMutex;
  ACondVar started(startMutex);
  record->startMutex = &startMutex;
  record->started = &started;

  // Held until the record is entered, so a thread that ends at once finds itself.
  mutex_.lock();
  AAutoMutex unlockRegistry(&mutex_);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackSize);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  int rc = pthread_create(&thread, &attributes, trampoline, record.get());
  pthread_attr_destroy(&attributes);
  // On failure `record` still owns the object and frees it.
  if (rc) throw UpqUserException("AThread::start: the system could not start a thread.");

  startMutex.lock();
  while (!(record->flags & ThreadRecord::kStarted)) started.wait();
  startMutex.unlock();
  record->startMutex = nullptr;
  record->started = nullptr;

  AThreadId id = record->id;
  // From here the thread itself owns the record and deletes it in ended().
  running_[id.systemId()] = record.release();
  return id;
}

void* ThreadRegistry::trampoline(void* argument) {
  auto* record = static_cast<ThreadRecord*>(argument);
  frameworkThread = true;
  AMutex* startMutex = record->startMutex;
  startMutex->lock();
  record->id = AThreadId::current();
  record->flags |= ThreadRecord::kStarted;
  // Signalled under the lock, so start() cannot return and destroy the condition before the signal
  // has been given.
  record->started->signal();
  startMutex->unlock();

  long exitCode = 0;
  try {
    exitCode = record->memberEntry ? record->memberEntry->call(record->argument)
                                   : record->entry(record->argument);
  } catch (const ThreadExit& exit) {
    // ThreadExit counts as a normal end with its own exit code; any other exception is reported
    // and ends the process.
    exitCode = exit.exitCode;
  } catch (...) {
    std::cerr << threadExceptionReport(AThreadId::current()) << std::flush;
    std::terminate();
  }
  instance().ended(exitCode);
  return nullptr;
}

void ThreadRegistry::ended(long exitCode) {
  // Runs before the registry is locked, so a joiner is woken only after it has returned.
  AThreadTypeBase::threadEnds();
  uint32_t self = AThreadId::current().systemId();
  mutex_.lock();
  AAutoMutex unlockRegistry(&mutex_);
  auto entry = running_.find(self);
  if (entry == running_.end()) {
    std::cerr << "Unable to locate terminating Thread's info" << std::endl;
    throw UpqUserException("AThread: the ending thread is not a framework thread.");
  }
  ThreadRecord* record = entry->second;
  running_.erase(entry);
  // A joinable thread waits here until join() erases its entry, which keeps the record alive for
  // the joiner; others delete theirs at once.
  if (record->flags & ThreadRecord::kJoinable) {
    record->exitCode = exitCode;
    finishedThreads_[self] = record;
    finished_.broadcast();
    while (finishedThreads_.count(self)) collected_.wait();
  }
  delete record;
}

long ThreadRegistry::join(const AThreadId& id) {
  if (!id.isValid()) throw UpqUserException("AThread::wait: invalid thread id.");
  uint32_t key = id.systemId();
  mutex_.lock();
  AAutoMutex unlockRegistry(&mutex_);
  auto running = running_.find(key);
  ThreadRecord* record = nullptr;
  if (running != running_.end()) {
    record = running->second;
  } else if (auto finished = finishedThreads_.find(key); finished != finishedThreads_.end()) {
    record = finished->second;
  }
  if (!record || !(record->flags & ThreadRecord::kJoinable)) {
    throw UpqUserException("AThread::wait: the thread is unknown or not joinable.");
  }
  if (record->flags & ThreadRecord::kWaiter) {
    throw UpqUserException("AThread::wait: another thread waits for this thread already.");
  }
  // Marks the record as taken, so a second join() throws instead of waiting for an entry the first
  // one will erase.
  record->flags |= ThreadRecord::kWaiter;
  while (!finishedThreads_.count(key)) finished_.wait();
  // The ending thread needs mutex_ to leave its wait and delete the record, so exitCode can still
  // be read after the erase.
  finishedThreads_.erase(key);
  long exitCode = record->exitCode;
  collected_.broadcast();
  return exitCode;
}
