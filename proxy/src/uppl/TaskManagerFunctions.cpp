#include "TaskManagerFunctions.h"

#include <mutex>

#include "AsyncTaskManager.h"
#include "TaskFactory.h"
#include "ThreadElementPools.h"

namespace {

// Guards the pointer; held while the scheduler is reloaded or signalled.
std::mutex managerMutex;
AsyncTaskManager* manager = nullptr;

}  // namespace

void TaskManagerStart() {
  std::lock_guard hold(managerMutex);
  if (manager) return;
  manager = new AsyncTaskManager();
  manager->start();
}

void TaskManagerEnd() {
  AsyncTaskManager* ending;
  {
    std::lock_guard hold(managerMutex);
    ending = manager;
    manager = nullptr;
  }
  if (!ending) return;
  // Nothing may run task code once its task, or its library, is gone.
  ending->terminate();
  TaskManagerThreadElement::destroyPool();
  delete ending;
  TaskFactory::terminate();
}

void TaskManagerReload() {
  std::lock_guard hold(managerMutex);
  if (manager) manager->reload();
}

void TaskManagerSignal() {
  std::lock_guard hold(managerMutex);
  if (manager) manager->signal();
}
