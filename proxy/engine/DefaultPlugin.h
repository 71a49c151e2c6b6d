// DefaultPlugin: the engine's built-in plug-in. It is bound to a library the engine names
// rather than to a registry record, and its rules go to the base rule set.
#pragma once

#include "RegisteredPlugin.h"

class UPQMEGL_EXPORT DefaultPlugin : public RegisteredPlugin {
 public:
  explicit DefaultPlugin(MIQRuleSet* baseRuleSet);

  // Binds the library, initialises it with the init data "Default" and, on 0, enables it:
  // 0, 27 without an id, 5 when the library is not loaded, or the initialisation's result.
  virtual unsigned long initialize(const char* pluginName, const char* libraryName);
  ~DefaultPlugin() override;

  // The built-in plug-in being initialised or running; its initialisation files its rules
  // here, as it is not among the registry's plug-ins. Null when there is none.
  static DefaultPlugin* current();
};
