/*
 * Switches the flag in memory first, then has persistEnabled copy it to the registry; without a
 * record there the flag still changes and the result is 0.
 */
#include "PluginInterface.h"

#include "PluginStore.h"

PluginInterface::PluginInterface(const char* name, const char* descriptiveName)
    : name_(name), descriptiveName_(descriptiveName) {}

PluginInterface::~PluginInterface() = default;

unsigned long PluginInterface::enable() {
  enabled_ = 1;
  persistEnabled();
  return 0;
}

unsigned long PluginInterface::disable() {
  enabled_ = 0;
  persistEnabled();
  return 0;
}

void PluginInterface::persistEnabled() {
  SysDB store = PluginStore();
  if (store.keyExists(name_)) store.setLong(name_, "Enabled", enabled_.load());
}
