// GenericThreadDispatchElement: one unit of work for a thread pool, with the two worker limits
// that decide how far its pool may grow for it. Made by a ThreadElement's create() and reached
// by the caller only through its TMHandle. Its links to the handle, its status and its finish
// semaphore change under the pool's handle mutex.
#pragma once

#include <memory>

#include "AMutex.h"
#include "MIQEventSemaphore.h"
#include "TMMemberFunctionBase.h"
#include "UpqExport.h"

class TMHandle;

using GTDEFunction = long (*)(void* argument);

enum GTDE_Status {
  GTDE_DONE = 0,
  GTDE_ALREADY_DISPATCHED = 1,
  GTDE_CREATED = 4,
  GTDE_RUNNING = 6,
  GTDE_NO_UNIT = 7,
};

class UPQ_EXPORT GenericThreadDispatchElement {
 public:
  GenericThreadDispatchElement(GTDEFunction function, void* argument, int maxWorkers,
                               int persistentWorkers, std::shared_ptr<AMutex> handleMutex);
  // Takes the work object.
  GenericThreadDispatchElement(TMMemberFunctionBase* work, int maxWorkers, int persistentWorkers,
                               std::shared_ptr<AMutex> handleMutex);
  // The caller holds the handle mutex; the handle, if any, forgets the unit.
  ~GenericThreadDispatchElement();
  GenericThreadDispatchElement(const GenericThreadDispatchElement&) = delete;
  GenericThreadDispatchElement& operator=(const GenericThreadDispatchElement&) = delete;

  // Runs the work object, else the function with its argument.
  long run();
  // Posts the finish semaphore, if any; the caller holds the handle mutex.
  void postWaiters();

  int maxWorkers() const { return maxWorkers_; }
  int persistentWorkers() const { return persistentWorkers_; }
  MIQEventSemaphore& startupSemaphore() { return startup_; }
  AMutex& handleMutex() { return *handleMutex_; }

  // These three under the handle mutex.
  void setFinishSemaphore(MIQEventSemaphore* finish) { finish_ = finish; }
  void setHandle(TMHandle* handle) { handle_ = handle; }
  void setStatus(GTDE_Status status) { status_ = status; }
  GTDE_Status status() const { return status_; }

 private:
  GTDEFunction function_ = nullptr;
  void* argument_ = nullptr;
  std::unique_ptr<TMMemberFunctionBase> work_;
  int maxWorkers_;
  int persistentWorkers_;
  MIQEventSemaphore startup_;
  MIQEventSemaphore* finish_ = nullptr;
  TMHandle* handle_ = nullptr;
  GTDE_Status status_ = GTDE_CREATED;
  std::shared_ptr<AMutex> handleMutex_;
};
