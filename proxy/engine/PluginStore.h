// The registry key that holds the plug-ins' records: "Plugin" in the local machine's hive.
#pragma once

#include "SysDB.h"

inline SysDB PluginStore() {
  return SysDB("Plugin", SysDB::LOCAL_MACHINE);
}
