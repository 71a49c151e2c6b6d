/*
 * Runs the built-in plug-in through the common binding steps and publishes the instance in an
 * atomic pointer.
 */
#include "DefaultPlugin.h"

#include <atomic>

#include "DLLPluginInterface.h"
#include "PluginResult.h"

namespace {

std::atomic<DefaultPlugin*> running{nullptr};

}  // namespace

DefaultPlugin::DefaultPlugin(MIQRuleSet* baseRuleSet) : RegisteredPlugin(baseRuleSet) {}

DefaultPlugin::~DefaultPlugin() {
  DefaultPlugin* self = this;
  // Clears the pointer only if it still names this object, so a newer instance stays published.
  running.compare_exchange_strong(self, nullptr);
}

DefaultPlugin* DefaultPlugin::current() {
  return running.load();
}

unsigned long DefaultPlugin::initialize(const char* pluginName, const char* libraryName) {
  if (getId() == 0) return PluginResult::NO_ID;
  // Set before the library runs, because its initialisation calls current().
  running = this;
  unsigned long result = bindAndInitialize(
      std::make_unique<DLLPluginInterface>(pluginName, "MIQ Base PLugin", libraryName), "Default");
  if (result == PluginResult::OK) enable();
  return result;
}
