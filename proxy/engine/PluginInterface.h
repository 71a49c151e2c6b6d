// PluginInterface: the binding of a loaded plug-in to its code: its texts, its init data, its
// enabled flag and the calls into its initialisation, termination, enable and disable entries.
// Enabling and disabling persist in the plug-in's registry record, when it has one.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "LiteString.h"
#include "MEGPlugin.h"
#include "UpqmeglExport.h"

class UPQMEGL_EXPORT PluginInterface {
 public:
  PluginInterface(const char* name, const char* descriptiveName);
  virtual ~PluginInterface();
  PluginInterface(const PluginInterface&) = delete;
  PluginInterface& operator=(const PluginInterface&) = delete;

  // Keeps the init data (empty text for null) and runs the plug-in's initialisation.
  virtual unsigned long initialize(unsigned long id, const char* initData) = 0;
  virtual unsigned long terminate() = 0;
  // Set or clear the flag and write the record's Enabled value: 0.
  virtual unsigned long enable();
  virtual unsigned long disable();
  // A binding to the plug-in's entry of that name for a MEG of that kind; null when the
  // plug-in has no such entry.
  virtual std::unique_ptr<RequestModule> makeModule(MEGPlugin::Kind kind, const char* entry) = 0;
  // 0 when the plug-in's code is not there to call.
  virtual int isLoaded() const = 0;
  // What a host's user-interface hook receives for this plug-in: 0 for libraries.
  virtual unsigned long userInterfaceValue() const { return 0; }

  int isEnabled() const { return enabled_.load(); }
  const LiteString& name() const { return name_; }
  const LiteString& descriptiveName() const { return descriptiveName_; }
  const LiteString& description() const { return description_; }
  void setDescription(const char* text) { description_ = text; }

 protected:
  void keepInitData(const char* initData) { initData_ = initData ? initData : ""; }
  const char* initData() const { return initData_.c_str(); }

 private:
  void persistEnabled();

  std::string initData_;
  LiteString name_;
  LiteString descriptiveName_;
  LiteString description_;
  // Read from any thread; changed under the plug-in's lock.
  std::atomic<int> enabled_{0};
};
