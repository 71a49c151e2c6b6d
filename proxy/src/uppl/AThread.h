// AThread: a framework thread. Every thread is entered in a process-wide registry while it
// runs; a joinable one stays there after its entry returns until one waiter has collected
// its exit code. An exception that escapes a thread's entry is reported on standard error
// with the thread's id and ends the process.
#pragma once

#include "AMemFnBase.h"
#include "AThreadId.h"
#include "UpqExport.h"

class UPQ_EXPORT AThread {
 public:
  using Entry = long (*)(void* argument);

  AThread() = default;
  // Both start at once; bit 0 of `joinable` makes the thread joinable.
  AThread(Entry entry, void* argument, int joinable);
  AThread(const AMemFnBase& entry, void* argument, int joinable);

  // Starts the thread with a stack of 256 KB. The AMemFnBase is cloned; the caller keeps its
  // own. UpqUserException when the system cannot start a thread.
  void start(Entry entry, void* argument, int joinable);
  void start(const AMemFnBase& entry, void* argument, int joinable);

  // UpqUserException when no thread was started.
  AThreadId id() const;
  // Joins this thread and returns its exit code; UpqUserException when none was started.
  long wait();

  // Joins the thread with that id and returns its exit code. UpqUserException when the id is
  // invalid, the thread is unknown or not joinable, or another thread waits for it already.
  static long waitfor(const AThreadId& id);
  static AThreadId currentId() { return AThreadId::current(); }
  // Ends the calling framework thread with that exit code, unwinding its stack (so an entry's
  // catch (...) must rethrow). Called on a thread the framework did not start, it reports
  // the fact and raises UpqUserException.
  [[noreturn]] static void endCurrent(long exitCode);

 private:
  AThreadId id_;
};
