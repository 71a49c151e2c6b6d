// RegisteredPlugin: a plug-in the engine loaded: its id, its binding (owned) and, from
// MEGPlugin, the rules it registered. Enabling puts its rules into its rule set, disabling
// takes them out; both keep the rules' ids and options words.
#pragma once

#include <memory>

#include "LiteString.h"
#include "MEGPlugin.h"
#include "UpqmeglExport.h"

class PluginInterface;
class SysDB;

// Hooks a host may set to load Java plug-ins and to show plug-ins' user interfaces; the engine
// never sets them. Without the first, Java records are refused.
using CreateJavaPluginInterface = PluginInterface* (*)(const char* name,
                                                       const char* descriptiveName,
                                                       const char* javaClass);
using CreatePluginUserInterface = void (*)(unsigned long id, unsigned long value,
                                           const char* uiClass);
extern UPQMEGL_EXPORT CreateJavaPluginInterface handleCreateJavaPluginInterface;
extern UPQMEGL_EXPORT CreatePluginUserInterface handleCreatePluginUserInterface;

class UPQMEGL_EXPORT RegisteredPlugin : public MEGPlugin {
 public:
  // Takes the next plug-in id.
  explicit RegisteredPlugin(MIQRuleSet* ruleSet);
  // Takes the rules out of the rule set, then deletes the binding (unloading the library).
  ~RegisteredPlugin() override;

  // Binds the plug-in from its record under `store` and runs its initialisation, then enables
  // it when the record says so: 0, or the registry's result codes.
  unsigned long initialize(SysDB& store, const char* name);
  // Takes the rules out of the rule set and runs the plug-in's termination.
  unsigned long terminate();
  // The binding's result; the rules go in whatever it is. 0 when already enabled.
  unsigned long enable() override;
  // 0.
  unsigned long disable() override;
  int isEnabled() override;

  const LiteString& name() const;
  const LiteString& descriptiveName() const;
  const LiteString& description() const;
  const LiteString& UIClass() const { return uiClass_; }
  void name(LiteString& out) const { out = name(); }
  void descriptiveName(LiteString& out) const { out = descriptiveName(); }
  void description(LiteString& out) const { out = description(); }
  void UIClass(LiteString& out) const { out = uiClass_; }

 protected:
  std::unique_ptr<RequestModule> makeModule(Kind kind, const char* entry) override;
  // Binds the plug-in and runs its initialisation: 0, or the binding's failure.
  unsigned long bindAndInitialize(std::unique_ptr<PluginInterface> binding, const char* initData);

 private:
  // The binding the record asks for; sets `result` when there is none.
  std::unique_ptr<PluginInterface> bindRecord(SysDB& store, const char* name,
                                              unsigned long& result);

  std::unique_ptr<PluginInterface> interface_;
  LiteString uiClass_;
};
