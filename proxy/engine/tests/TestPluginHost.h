// The engine's side of the test plug-in: the library loaded with dlopen, a binding of a rule to
// one of its entries, and a loaded plug-in on it that the registration functions can find.
#pragma once

#include <map>
#include <memory>

#include "MEGPlugin.h"
#include "RequestModule.h"

class TestPluginLibrary {
 public:
  TestPluginLibrary();
  ~TestPluginLibrary();
  TestPluginLibrary(const TestPluginLibrary&) = delete;
  TestPluginLibrary& operator=(const TestPluginLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  void* find(const char* symbol) const;
  template <typename Function>
  Function entry(const char* symbol) const {
    return reinterpret_cast<Function>(find(symbol));
  }

 private:
  void* handle_;
};

// Calls one entry of whichever kind the rule asks for.
class EntryModule : public RequestModule {
 public:
  EntryModule(const char* name, void* entry) : RequestModule(name), entry_(entry) {}

  int invokeGenerator(_databufferread* request, _databufferwrite* response,
                      _megmeta* meta) override;
  int invokeRequestEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) override;
  int invokeEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) override;
  int invokeEditorStart(_documentinfo* response, _megmeta* meta) override;
  int invokeMonitor(_databufferread* reader, _megmeta* meta) override;
  int invokePeriodic(_megmeta* meta) override;

 private:
  void* entry_;
};

// A loaded plug-in whose entries come from the test library. Enabling puts its rules into
// its rule set, disabling takes them out, as the plug-in registry does.
class TestLoadedPlugin : public MEGPlugin {
 public:
  TestLoadedPlugin(unsigned long id, MIQRuleSet* ruleSet, const TestPluginLibrary& library);
  // Known to the registration functions while it lives.
  ~TestLoadedPlugin() override;

  int isEnabled() override { return enabled_; }
  unsigned long enable() override;
  unsigned long disable() override;

 protected:
  std::unique_ptr<RequestModule> makeModule(Kind kind, const char* entry) override;

 private:
  static std::shared_ptr<MEGPlugin> findLoaded(unsigned long id);
  static std::map<unsigned long, TestLoadedPlugin*>& loaded();

  const TestPluginLibrary& library_;
  int enabled_ = 0;
};
