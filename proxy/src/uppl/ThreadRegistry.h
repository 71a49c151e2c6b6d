// The process-wide registry of framework threads: it starts them, learns of their end and
// hands a joinable thread's exit code to the one thread that waits for it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "ACondVar.h"
#include "AMutex.h"
#include "AThread.h"

struct ThreadRecord {
  static constexpr unsigned kJoinable = 1;
  static constexpr unsigned kWaiter = 2;
  static constexpr unsigned kStarted = 4;

  unsigned flags = 0;
  AThreadId id;
  long exitCode = 0;
  AThread::Entry entry = nullptr;
  std::unique_ptr<AMemFnBase> memberEntry;
  void* argument = nullptr;
  // Live only while the starting thread waits for the new one to run.
  AMutex* startMutex = nullptr;
  ACondVar* started = nullptr;
};

// Thrown by AThread::endCurrent to unwind a framework thread; its trampoline catches it.
struct ThreadExit {
  long exitCode;
};

class ThreadRegistry {
 public:
  static ThreadRegistry& instance();
  static bool isFrameworkThread();

  // Starts a thread on the record and returns its id once it runs.
  AThreadId start(std::unique_ptr<ThreadRecord> record);
  long join(const AThreadId& id);
  // The calling thread has ended: deletes its per-thread objects and leaves the registry,
  // waiting until its exit code is collected when it is joinable. UpqUserException when the
  // caller is not a framework thread.
  void ended(long exitCode);

 private:
  ThreadRegistry() = default;
  static void* trampoline(void* record);

  AMutex mutex_;
  ACondVar finished_{mutex_};
  ACondVar collected_{mutex_};
  std::unordered_map<uint32_t, ThreadRecord*> running_;
  std::unordered_map<uint32_t, ThreadRecord*> finishedThreads_;
};
