/*
 * Turns names from the settings store into task objects. build() reads a task's key and either
 * makes a group itself or passes the library and entry names to create(), which finds the entry in
 * a loaded library and calls it. The library list exists only between initialize() and
 * terminate(); outside that time create() returns null.
 */
#include "TaskFactory.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "ADLModule.h"
#include "GroupTask.h"
#include "Skiplist.h"
#include "SysDB.h"
#include "TaskLog.h"

namespace {

struct Library {
  std::string name;
  ADLModule module;
};

// Byte order of the names.
int compareLibraries(const char* name, const Library* library) {
  return std::strcmp(library->name.c_str(), name);
}

using Libraries = Skiplist<Library, const char*>;

// Guards the factory and its list of libraries.
std::mutex factoryMutex;
Libraries* libraries = nullptr;

// The loaded library of that name, loading it when needed; null when it does not load.
ADLModule* moduleOf(const char* name) {
  if (Library* loaded = libraries->find(name)) return &loaded->module;
  auto library = std::make_unique<Library>();
  library->name = name;
  int rc = library->module.load(name);
  if (rc != 0) {
    warnTask("TaskFactory()::create(): load module %s rc = %s", name, std::to_string(rc).c_str());
    return nullptr;
  }
  // Taken before release() empties the pointer; the list owns the library from the insert on.
  ADLModule* module = &library->module;
  libraries->insert(library.release(), name);
  return module;
}

}  // namespace

void TaskFactory::initialize() {
  std::lock_guard hold(factoryMutex);
  if (!libraries) libraries = new Libraries(compareLibraries);
}

void TaskFactory::terminate() {
  std::lock_guard hold(factoryMutex);
  delete libraries;
  libraries = nullptr;
}

AsyncTask* TaskFactory::create(const char* library, const char* entry, AsyncTask* parent,
                               SysDB* store) {
  if (!library || !*library || !entry || !*entry) return nullptr;
  Entry make;
  {
    // Held for the lookup only: the entry runs unlocked, so a task being made may itself call
    // create() without blocking on this non-recursive mutex.
    std::lock_guard hold(factoryMutex);
    if (!libraries) return nullptr;
    ADLModule* module = moduleOf(library);
    if (!module) return nullptr;
    make = reinterpret_cast<Entry>(module->find(entry));
  }
  if (!make) {
    std::string name = std::string(library) + "." + entry;
    // The library loaded but lacks the entry, so there is no load error to report and rc is "0".
    warnTask("TaskFactory()::create(): load module %s rc = %s", name.c_str(), "0");
    return nullptr;
  }
  return make(parent, store);
}

AsyncTask* TaskFactory::build(const char* key, AsyncTask* parent) {
  auto store = std::make_unique<SysDB>(key);
  if (store->getLong("TaskIsGroup") != 0) return new GroupTask(parent, store.release());
  char* library = store->getString("TaskDLLname");
  char* entry = store->getString("TaskDLLentry");
  AsyncTask* task = create(library, entry, parent, store.get());
  std::free(library);
  std::free(entry);
  // On success the task owns the store; on null the unique_ptr still does and deletes it.
  if (task) store.release();
  return task;
}
