#include "DefaultPlugin.h"

#include "DLLPluginInterface.h"
#include "PluginResult.h"

DefaultPlugin::DefaultPlugin(MIQRuleSet* baseRuleSet) : RegisteredPlugin(baseRuleSet) {}

unsigned long DefaultPlugin::initialize(const char* pluginName, const char* libraryName) {
  if (getId() == 0) return PluginResult::NO_ID;
  unsigned long result = bindAndInitialize(
      std::make_unique<DLLPluginInterface>(pluginName, "MIQ Base PLugin", libraryName), "Default");
  if (result == PluginResult::OK) enable();
  return result;
}
