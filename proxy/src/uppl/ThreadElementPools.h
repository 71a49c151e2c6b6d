// The framework's four named pools and the element classes that make units for them:
//
//   class                      pool                 maximum workers  persistent workers
//   CacheAddThreadElement      "Cache Pool"                      25                   5
//   TestLinkThreadElement      "TestLink Pool"                   25                  10
//   MEGThreadElement           "MEG Pool"                    100000                  20
//   TaskManagerThreadElement   "Task Manager Pool"               25                   5
//
// A class's create() makes a unit and its TMHandle (the caller deletes the handle), creating
// the pool on first use. Between DestroyThreadPools and the next CreateThreadPools every
// create() is refused with null, so no unit can bring a pool back during shutdown.
#pragma once

#include "GenericThreadDispatchElement.h"
#include "TMHandle.h"
#include "UpqExport.h"

enum class PoolKind { Cache, TestLink, MEG, TaskManager };

class UPQ_EXPORT ThreadElementPools {
 public:
  static TMHandle* create(PoolKind kind, GTDEFunction function, void* argument);
  // Takes the work object (and deletes it when refused).
  static TMHandle* create(PoolKind kind, TMMemberFunctionBase* work);
  static void queryCurrentStatus(PoolKind kind);
  // Destroys the kind's pool, if it exists; a later create() makes a new one.
  static void destroyPool(PoolKind kind);
};

template <PoolKind Kind>
class ThreadElement {
 public:
  static TMHandle* create(GTDEFunction function, void* argument) {
    return ThreadElementPools::create(Kind, function, argument);
  }
  static TMHandle* create(TMMemberFunctionBase* work) {
    return ThreadElementPools::create(Kind, work);
  }
  static void queryCurrentStatus() { ThreadElementPools::queryCurrentStatus(Kind); }
  static void destroyPool() { ThreadElementPools::destroyPool(Kind); }
};

using CacheAddThreadElement = ThreadElement<PoolKind::Cache>;
using TestLinkThreadElement = ThreadElement<PoolKind::TestLink>;
using MEGThreadElement = ThreadElement<PoolKind::MEG>;
using TaskManagerThreadElement = ThreadElement<PoolKind::TaskManager>;

// Creates the "Cache Pool", the "TestLink Pool" and the "MEG Pool".
UPQ_EXPORT void CreateThreadPools();
// Destroys those three and refuses create() until CreateThreadPools.
UPQ_EXPORT void DestroyThreadPools();
