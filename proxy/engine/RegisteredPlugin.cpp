/*
 * Brings a plug-in from its registry record to running rules and back. initialize builds the
 * binding for the record's type, runs the plug-in's own initialisation through it and then enables
 * the plug-in if the record says so. Afterwards enable and disable move the rules in and out of
 * the rule set, with the binding's flag as the shared state that tells whether they are in. Until
 * a binding exists, the other calls give neutral answers such as OK, 0, null or an empty text.
 */
#include "RegisteredPlugin.h"

#include <cstdlib>
#include <mutex>

#include "DLLPluginInterface.h"
#include "IdCounter.h"
#include "MIQPlugins.h"
#include "PluginResult.h"
#include "SysDB.h"

// A host has to set both hooks before plug-ins are initialised: they are looked up then, and a
// later change does not reach plug-ins already bound.
CreateJavaPluginInterface handleCreateJavaPluginInterface = nullptr;
CreatePluginUserInterface handleCreatePluginUserInterface = nullptr;

namespace {

// One counter serves all plug-ins. As a local static it is constructed at its first use, whichever
// thread comes first.
IdCounter& pluginIds() {
  static IdCounter ids;
  return ids;
}

// The name getters return references, so their empty answer needs an object that outlives the
// call.
const LiteString& emptyText() {
  static const LiteString empty;
  return empty;
}

// A registry text, freed when it goes.
struct StoredText {
  StoredText(const SysDB& store, const char* name, const char* value)
      : text(store.getString(name, value)) {}
  ~StoredText() { free(text); }
  // A copy would free the same text twice.
  StoredText(const StoredText&) = delete;
  StoredText& operator=(const StoredText&) = delete;
  char* text;
};

}  // namespace

RegisteredPlugin::RegisteredPlugin(MIQRuleSet* ruleSet) : MEGPlugin(pluginIds().next(), ruleSet) {}

RegisteredPlugin::~RegisteredPlugin() {
  // The rules hold bindings into the library: they leave the rule set before it unloads.
  removeRulesFromRuleSet();
}

// Writes result only when it returns null, so the caller has to start it at OK.
std::unique_ptr<PluginInterface> RegisteredPlugin::bindRecord(SysDB& store, const char* name,
                                                              unsigned long& result) {
  long type = store.getLong(name, "type");
  StoredText descriptiveName(store, name, "DescriptiveName");
  if (type == static_cast<long>(PluginRecord::LIBRARY)) {
    StoredText library(store, name, "DLLName");
    return std::make_unique<DLLPluginInterface>(name, descriptiveName.text, library.text);
  }
  if (type != static_cast<long>(PluginRecord::JAVA)) {
    result = PluginResult::BAD_TYPE;
    return nullptr;
  }
  // Java plug-ins come only from a host that allows them and can bind them.
  if (!miqJavaPluginsAllowed.load() || !handleCreateJavaPluginInterface) {
    result = PluginResult::NO_JAVA;
    return nullptr;
  }
  StoredText javaClass(store, name, "JavaClass");
  // The host's raw pointer is owned from here on and will be deleted through PluginInterface's
  // virtual destructor.
  std::unique_ptr<PluginInterface> binding(
      handleCreateJavaPluginInterface(name, descriptiveName.text, javaClass.text));
  if (!binding) result = PluginResult::NOT_LOADED;
  return binding;
}

unsigned long RegisteredPlugin::initialize(SysDB& store, const char* name) {
  // An id of 0 means that the counter had none to give.
  if (getId() == 0) return PluginResult::NO_ID;
  unsigned long result = PluginResult::OK;
  std::unique_ptr<PluginInterface> binding = bindRecord(store, name, result);
  if (!binding) return result;
  // Read before the plug-in's code runs, so a change that code makes to the record does not affect
  // this start.
  long enabled = store.getLong(name, "Enabled");
  StoredText description(store, name, "Description");
  // Has to happen before binding is moved away below; later steps go through interface_.
  binding->setDescription(description.text);
  StoredText initData(store, name, "InitData");
  result = bindAndInitialize(std::move(binding), initData.text);
  if (result != PluginResult::OK) return result;
  StoredText uiClass(store, name, "JavaUIClass");
  if (handleCreatePluginUserInterface && uiClass.text) {
    uiClass_ = uiClass.text;
    handleCreatePluginUserInterface(getId(), interface_->userInterfaceValue(), uiClass.text);
  }
  // Reached only after a successful initialisation. A failure to enable does not change the OK
  // returned.
  if (enabled != 0) enable();
  return PluginResult::OK;
}

unsigned long RegisteredPlugin::bindAndInitialize(std::unique_ptr<PluginInterface> binding,
                                                  const char* initData) {
  // Stored before the plug-in's initialisation runs, so that makeModule and the name getters
  // already work during it. The binding stays even when loading or initialising fails.
  interface_ = std::move(binding);
  if (!interface_->isLoaded()) return PluginResult::NOT_LOADED;
  return interface_->initialize(getId(), initData);
}

unsigned long RegisteredPlugin::terminate() {
  // The rules leave first, so the rule set no longer holds them when the plug-in's termination
  // runs.
  removeRulesFromRuleSet();
  return interface_ ? interface_->terminate() : PluginResult::OK;
}

unsigned long RegisteredPlugin::enable() {
  if (!interface_) return PluginResult::OK;
  unsigned long result;
  {
    // The flag is looked at under the lock, so that rules go in once however many enable.
    std::lock_guard<AMutex> guard(lock());
    if (interface_->isEnabled()) return PluginResult::OK;
    result = interface_->enable();
  }
  // Runs after the lock is released, and only for the caller that found the flag clear.
  addRulesToRuleSet();
  return result;
}

unsigned long RegisteredPlugin::disable() {
  // This first look takes no lock and also covers a missing binding. The flag is tested again
  // under the lock below, because another thread may have cleared it in between.
  if (!isEnabled()) return PluginResult::OK;
  removeRulesFromRuleSet();
  std::lock_guard<AMutex> guard(lock());
  if (interface_->isEnabled()) interface_->disable();
  return PluginResult::OK;
}

int RegisteredPlugin::isEnabled() {
  return interface_ ? interface_->isEnabled() : 0;
}

const LiteString& RegisteredPlugin::name() const {
  return interface_ ? interface_->name() : emptyText();
}

const LiteString& RegisteredPlugin::descriptiveName() const {
  return interface_ ? interface_->descriptiveName() : emptyText();
}

const LiteString& RegisteredPlugin::description() const {
  return interface_ ? interface_->description() : emptyText();
}

std::unique_ptr<RequestModule> RegisteredPlugin::makeModule(Kind kind, const char* entry) {
  return interface_ ? interface_->makeModule(kind, entry) : nullptr;
}
