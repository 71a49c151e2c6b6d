#include "MIQPlugins.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "ActiveMIQRules.h"
#include "DefaultHandlers.h"
#include "EngineLog.h"
#include "IniDatabaseFunctions.h"
#include "MIQRecord.h"
#include "PluginStore.h"
#include "RegisteredPlugin.h"
#include "SysDBKeyIterator.h"

namespace {

using Guard = std::lock_guard<AMutex>;

int compareIds(unsigned long id, const RegisteredPlugin* plugin) {
  unsigned long other = plugin->getId();
  return other < id ? -1 : other > id ? 1 : 0;
}

// How MEG registration finds a loaded plug-in by its id.
MEGPlugin* findLoaded(unsigned long id) {
  Guard guard(mtxPlugins);
  return MIQPlugins.find(id);
}

void drop(unsigned long id) {
  Guard guard(mtxPlugins);
  MIQPlugins.remove(id);
}

}  // namespace

PluginList MIQPlugins(&compareIds);
AMutex mtxPlugins;
std::atomic<int> miqJavaPluginsAllowed{0};

unsigned long loadPlugin(SysDB& store, const char* name) {
  MEGPlugin::setFinder(&findLoaded);
  auto* plugin = new RegisteredPlugin(FullMIQRules);
  unsigned long id = plugin->getId();
  {
    // In the list first: its initialisation registers MEGs by its id.
    Guard guard(mtxPlugins);
    if (!MIQPlugins.insert(plugin, id)) {
      delete plugin;
      return 0;
    }
  }
  unsigned long result = plugin->initialize(store, name);
  if (result != 0) {
    std::string reason = std::to_string(result);
    EngineLogAndTrace(MIQRecord::TYPE_ERROR, 0, "loadPlugin() Unable to load Plugin %s reason %s",
                      name, reason.c_str());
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
    RegisteredPlugin* plugin;
    {
      Guard guard(mtxPlugins);
      plugin = PluginList::Iterator(MIQPlugins).first();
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
