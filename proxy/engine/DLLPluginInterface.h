// DLLPluginInterface: the binding to a plug-in library. The library is a bare file name in the
// install folder, loaded when the binding is made and unloaded when it is deleted; its entries
// are named by the plug-in's name followed by "_Initialize", "_Terminate", "_Enable" and
// "_Disable". An exception that an entry raises ends here, as the entry's failure code.
#pragma once

#include "ADLModule.h"
#include "PluginInterface.h"

class UPQMEGL_EXPORT DLLPluginInterface : public PluginInterface {
 public:
  DLLPluginInterface(const char* name, const char* descriptiveName, const char* library);

  // 5 when the library is not loaded, 40 when the entry is missing or raised an exception,
  // else the entry's result.
  unsigned long initialize(unsigned long id, const char* initData) override;
  // 5, or 41 for a missing or failing entry.
  unsigned long terminate() override;
  // The flag and the record change first; then 42 for a missing or failing entry.
  unsigned long enable() override;
  unsigned long disable() override;
  std::unique_ptr<RequestModule> makeModule(MEGPlugin::Kind kind, const char* entry) override;
  int isLoaded() const override { return loaded_; }

 private:
  // The library's function named by the plug-in's name and the suffix; null when missing.
  void* entry(const char* suffix) const;
  // Calls the entry "_Enable" or "_Disable" after the base class changed the flag.
  unsigned long switchEntry(const char* suffix);

  ADLModule library_;
  int loaded_;
};
