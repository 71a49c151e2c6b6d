#include "MIQPlugins.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "ActiveMIQRules.h"
#include "DefaultHandlers.h"
#include "FrameworkLog.h"
#include "IniDatabaseFunctions.h"
#include "MIQRecord.h"
#include "PluginStore.h"
#include "RegisteredPlugin.h"
#include "SysDBKeyIterator.h"

namespace {

using Guard = std::lock_guard<AMutex>;

// How MEG registration finds a loaded plug-in by its id.
std::shared_ptr<MEGPlugin> findLoaded(unsigned long id) {
  Guard guard(mtxPlugins);
  auto found = MIQPlugins.find(id);
  return found == MIQPlugins.end() ? nullptr : found->second;
}

// Takes the plug-in out of the list; the list's share is let go outside the lock, since the
// last share deletes the plug-in and unloads its library.
void drop(unsigned long id) {
  std::shared_ptr<RegisteredPlugin> dropped;
  Guard guard(mtxPlugins);
  auto found = MIQPlugins.find(id);
  if (found == MIQPlugins.end()) return;
  dropped = std::move(found->second);
  MIQPlugins.erase(found);
}

}  // namespace

PluginList MIQPlugins;
AMutex mtxPlugins;
std::atomic<int> miqJavaPluginsAllowed{0};

unsigned long loadPlugin(SysDB& store, const char* name) {
  MEGPlugin::setFinder(&findLoaded);
  auto plugin = std::make_shared<RegisteredPlugin>(FullMIQRules);
  unsigned long id = plugin->getId();
  {
    // In the list first: its initialisation registers MEGs by its id.
    Guard guard(mtxPlugins);
    if (!MIQPlugins.emplace(id, plugin).second) return 0;
  }
  unsigned long result = plugin->initialize(store, name);
  if (result != 0) {
    std::string reason = std::to_string(result);
    LogAndTrace(MIQRecord::TYPE_ERROR, 0, "loadPlugin() Unable to load Plugin %s reason %s", name,
                reason.c_str());
    plugin->terminate();
    drop(id);
  }
  return 0;
}

unsigned long loadPlugins() {
  LiteString library;
  GetValueString("MIQ", "ProtocolHandler", library);
  if (library.isEmpty()) {
    library = "upqprtcl";
    SetValue("MIQ", "ProtocolHandler", library);
  }
  _defaultProtocolHandlers = new DefaultHandlers(library, nullptr);
  SysDB store = PluginStore();
  SysDBKeyIterator names(store);
  while (char* name = names.next()) {
    loadPlugin(store, name);
    free(name);
  }
  return 0;
}

unsigned long unloadPlugins() {
  for (;;) {
    std::shared_ptr<RegisteredPlugin> plugin;
    {
      Guard guard(mtxPlugins);
      if (!MIQPlugins.empty()) plugin = MIQPlugins.begin()->second;
    }
    if (!plugin) break;
    try {
      plugin->terminate();
    } catch (...) {
      // A failing plug-in must not keep the others loaded.
    }
    drop(plugin->getId());
  }
  delete _defaultProtocolHandlers;
  _defaultProtocolHandlers = nullptr;
  return 0;
}
