/*
 * Keeps one record per pool kind, holding its limits, its mutex, its pool and a refusal flag. Both
 * create() overloads go through createHandle(), which under that mutex finds or makes the pool,
 * builds a unit and ties it to a new TMHandle. CreateThreadPools clears the flag and
 * DestroyThreadPools sets it.
 */
#include "ThreadElementPools.h"

#include <memory>

#include "AAutoMutex.h"
#include "AMutex.h"
#include "PoolDispatcher.h"

namespace {

struct PoolClass {
  PoolClass(const char* n, int maxWorkers, int persistentWorkers)
      : name(n), maxWorkers(maxWorkers), persistentWorkers(persistentWorkers) {}

  const char* name;
  // The limits travel with each unit, not with the pool, which is made from its name alone.
  int maxWorkers;
  int persistentWorkers;
  AMutex mutex;
  PoolDispatcher* pool = nullptr;
  bool refused = false;
};

PoolClass& poolClass(PoolKind kind) {
  // Never destroyed: units may still make handles while the process exits.
  static PoolClass* classes = new PoolClass[4]{{"Cache Pool", 25, 5},
                                               {"TestLink Pool", 25, 10},
                                               {"MEG Pool", 100000, 20},
                                               {"Task Manager Pool", 25, 5}};
  // Indexed by the enum's value, so the rows above must stay in the order of PoolKind.
  return classes[static_cast<int>(kind)];
}

constexpr PoolKind kStartedTogether[] = {PoolKind::Cache, PoolKind::TestLink, PoolKind::MEG};
constexpr PoolKind kAllKinds[] = {PoolKind::Cache, PoolKind::TestLink, PoolKind::MEG,
                                  PoolKind::TaskManager};

// The class's pool, made when missing; null while creation is refused. Under the class mutex.
PoolDispatcher* poolOf(PoolClass& c) {
  // Refusal wins over an existing pool: the Task Manager Pool may still stand after
  // DestroyThreadPools, yet create() makes no new units for it.
  if (!c.refused && !c.pool) c.pool = new PoolDispatcher(c.name);
  return c.refused ? nullptr : c.pool;
}

template <typename MakeUnit>
TMHandle* createHandle(PoolKind kind, MakeUnit makeUnit) {
  PoolClass& c = poolClass(kind);
  c.mutex.lock();
  AAutoMutex unlock(&c.mutex);
  PoolDispatcher* pool = poolOf(c);
  if (!pool) return nullptr;
  return new TMHandle(pool, makeUnit(c, pool->getHandleMutex()));
}

void setRefused(bool refused) {
  for (PoolKind kind : kAllKinds) {
    PoolClass& c = poolClass(kind);
    c.mutex.lock();
    c.refused = refused;
    c.mutex.unlock();
  }
}

}  // namespace

TMHandle* ThreadElementPools::create(PoolKind kind, GTDEFunction function, void* argument) {
  return createHandle(kind, [&](PoolClass& c, std::shared_ptr<AMutex> handleMutex) {
    return new GenericThreadDispatchElement(function, argument, c.maxWorkers, c.persistentWorkers,
                                            std::move(handleMutex));
  });
}

TMHandle* ThreadElementPools::create(PoolKind kind, TMMemberFunctionBase* work) {
  // Owns the work until a unit takes it; when creation is refused, makeUnit never runs and the
  // work is deleted on return.
  std::unique_ptr<TMMemberFunctionBase> owned(work);
  return createHandle(kind, [&](PoolClass& c, std::shared_ptr<AMutex> handleMutex) {
    return new GenericThreadDispatchElement(owned.release(), c.maxWorkers, c.persistentWorkers,
                                            std::move(handleMutex));
  });
}

void ThreadElementPools::queryCurrentStatus(PoolKind kind) {
  PoolClass& c = poolClass(kind);
  c.mutex.lock();
  AAutoMutex unlock(&c.mutex);
  // Asks only a pool that exists; a status query does not create one.
  if (c.pool) c.pool->generalStatus();
}

// Takes the pool away under the class mutex and destroys it outside, so units still running
// may call create() meanwhile without waiting on a pool that waits for them.
void ThreadElementPools::destroyPool(PoolKind kind) {
  PoolClass& c = poolClass(kind);
  c.mutex.lock();
  PoolDispatcher* pool = c.pool;
  c.pool = nullptr;
  c.mutex.unlock();
  delete pool;
}

void CreateThreadPools() {
  setRefused(false);
  for (PoolKind kind : kStartedTogether) {
    PoolClass& c = poolClass(kind);
    c.mutex.lock();
    poolOf(c);
    c.mutex.unlock();
  }
}

void DestroyThreadPools() {
  // Refusal comes first: otherwise a unit still running could call create() after its pool was
  // taken away and bring up a new one.
  setRefused(true);
  for (PoolKind kind : kStartedTogether) ThreadElementPools::destroyPool(kind);
}
