/*
 * Forwards a plug-in's life-cycle calls to functions its library exports, looking each one up by
 * name at the moment of the call, so no address is kept. The calls all pass through callEntry,
 * which needs the function type and the failure code from its caller. initialize comes first,
 * since it stores the init data that terminate hands to the library again.
 */
#include "DLLPluginInterface.h"

#include <string>

#include "DLLRequestModule.h"
#include "PluginResult.h"

namespace {

using InitializeEntry = unsigned long (*)(unsigned long id, const char* initData);
using TerminateEntry = unsigned long (*)(const char* initData);
using SwitchEntry = unsigned long (*)();

// Calls the entry; `failure` when it is missing or raises an exception.
template <typename Entry, typename... Args>
unsigned long callEntry(void* address, unsigned long failure, Args... args) {
  // Args must match the parameters of Entry, because the cast in the call is unchecked.
  if (!address) return failure;
  try {
    return reinterpret_cast<Entry>(address)(args...);
  } catch (...) {
    return failure;
  }
}

}  // namespace

DLLPluginInterface::DLLPluginInterface(const char* name, const char* descriptiveName,
                                       const char* library)
    : PluginInterface(name, descriptiveName), loaded_(library_.load(library) == 0) {}

void* DLLPluginInterface::entry(const char* suffix) const {
  // A plug-in named "Sample" with the suffix "_Enable" looks up "Sample_Enable".
  return library_.find((std::string(name().getStr()) + suffix).c_str());
}

unsigned long DLLPluginInterface::initialize(unsigned long id, const char* initData) {
  // Kept before the load check, so the data is stored even when the result is NOT_LOADED.
  keepInitData(initData);
  if (!loaded_) return PluginResult::NOT_LOADED;
  return callEntry<InitializeEntry>(entry("_Initialize"), PluginResult::INITIALIZE_FAILED, id,
                                    this->initData());
}

unsigned long DLLPluginInterface::terminate() {
  if (!loaded_) return PluginResult::NOT_LOADED;
  return callEntry<TerminateEntry>(entry("_Terminate"), PluginResult::TERMINATE_FAILED, initData());
}

unsigned long DLLPluginInterface::enable() {
  // The base result counts only without a library; otherwise the entry's result replaces it.
  unsigned long result = PluginInterface::enable();
  return loaded_ ? switchEntry("_Enable") : result;
}

unsigned long DLLPluginInterface::disable() {
  unsigned long result = PluginInterface::disable();
  return loaded_ ? switchEntry("_Disable") : result;
}

unsigned long DLLPluginInterface::switchEntry(const char* suffix) {
  // Disabling shares this code, so a failed "_Disable" also gives ENABLE_FAILED.
  return callEntry<SwitchEntry>(entry(suffix), PluginResult::ENABLE_FAILED);
}

std::unique_ptr<RequestModule> DLLPluginInterface::makeModule(MEGPlugin::Kind, const char* entry) {
  if (!loaded_) return nullptr;
  auto module = std::make_unique<DLLRequestModule>(library_, entry);
  // A module without its entry is dropped here, so the caller sees null instead of a module that
  // answers with default results.
  if (!module->loaded()) return nullptr;
  return module;
}
