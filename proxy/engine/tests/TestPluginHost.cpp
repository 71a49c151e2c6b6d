/*
 * Loads the test plug-in library, binds rules to its entries by symbol name and keeps a table of
 * live plug-ins by id, through which the registration functions find them. Function pointers come
 * from the library, so it must outlive the modules and plug-ins that use it.
 */
#include "TestPluginHost.h"

#include <dlfcn.h>

#include "MEGEntries.h"

// RTLD_NOW resolves the library's functions at once, so a missing one fails the load and leaves a
// null handle.
TestPluginLibrary::TestPluginLibrary() : handle_(dlopen(UPQMEGL_TEST_PLUGIN, RTLD_NOW)) {}

TestPluginLibrary::~TestPluginLibrary() {
  if (handle_) dlclose(handle_);
}

void* TestPluginLibrary::find(const char* symbol) const {
  return handle_ ? dlsym(handle_, symbol) : nullptr;
}

int EntryModule::invokeGenerator(_databufferread* request, _databufferwrite* response,
                                 _megmeta* meta) {
  // The pointer carries no type, so the entry must really have the signature of the kind invoked;
  // the same holds below.
  return reinterpret_cast<MEGGeneratorEntry>(entry_)(request, response, meta);
}

int EntryModule::invokeRequestEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) {
  return reinterpret_cast<MEGRequestEditorEntry>(entry_)(in, out, meta);
}

int EntryModule::invokeEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) {
  return reinterpret_cast<MEGEditorEntry>(entry_)(in, out, meta);
}

int EntryModule::invokeEditorStart(_documentinfo* response, _megmeta* meta) {
  return reinterpret_cast<MEGEditorStartEntry>(entry_)(response, meta);
}

int EntryModule::invokeMonitor(_databufferread* reader, _megmeta* meta) {
  return reinterpret_cast<MEGMonitorEntry>(entry_)(reader, meta);
}

int EntryModule::invokePeriodic(_megmeta* meta) {
  return reinterpret_cast<MEGPeriodicEntry>(entry_)(meta);
}

TestLoadedPlugin::TestLoadedPlugin(unsigned long id, MIQRuleSet* ruleSet,
                                   const TestPluginLibrary& library)
    : MEGPlugin(id, ruleSet), library_(library) {
  loaded()[id] = this;
  MEGPlugin::setFinder(&TestLoadedPlugin::findLoaded);
}

TestLoadedPlugin::~TestLoadedPlugin() {
  loaded().erase(getId());
}

unsigned long TestLoadedPlugin::enable() {
  // Keeps a repeated call from adding the rules twice.
  if (enabled_) return 0;
  enabled_ = 1;
  addRulesToRuleSet();
  return 0;
}

unsigned long TestLoadedPlugin::disable() {
  if (!enabled_) return 0;
  removeRulesFromRuleSet();
  enabled_ = 0;
  return 0;
}

std::unique_ptr<RequestModule> TestLoadedPlugin::makeModule(Kind, const char* entry) {
  void* function = library_.find(entry);
  return function ? std::make_unique<EntryModule>(entry, function) : nullptr;
}

// The test owns its plug-ins for the whole test, so the share handed out owns nothing.
std::shared_ptr<MEGPlugin> TestLoadedPlugin::findLoaded(unsigned long id) {
  auto found = loaded().find(id);
  if (found == loaded().end()) return nullptr;
  // Shares an empty owner but points at the plug-in, so dropping the result deletes nothing.
  return std::shared_ptr<MEGPlugin>(std::shared_ptr<void>(), found->second);
}

std::map<unsigned long, TestLoadedPlugin*>& TestLoadedPlugin::loaded() {
  // Built on first use, so construction order across files does not matter.
  static std::map<unsigned long, TestLoadedPlugin*> plugins;
  return plugins;
}
