// The plug-ins loaded from the registry, by id, and their loading and unloading. The built-in
// plug-in is not among them.
//
// mtxPlugins guards the list; it is released before a plug-in found in it is used, so whoever
// uses one shares its ownership: a plug-in dropped meanwhile is deleted by its last user.
#pragma once

#include <atomic>
#include <map>
#include <memory>

#include "AMutex.h"
#include "UpqmeglExport.h"

class RegisteredPlugin;
class SysDB;

using PluginList = std::map<unsigned long, std::shared_ptr<RegisteredPlugin>>;

// Owns the plug-ins, ascending by id.
extern UPQMEGL_EXPORT PluginList MIQPlugins;
extern UPQMEGL_EXPORT AMutex mtxPlugins;
// Whether records of Java plug-ins may be loaded: the host's start-up flags say so. 0 at load.
extern UPQMEGL_EXPORT std::atomic<int> miqJavaPluginsAllowed;

// Loads, initialises and (as its record says) enables the plug-in of the record `name` under
// `store`, into the full rule set. A plug-in that fails is logged, terminated and dropped: 0.
UPQMEGL_EXPORT unsigned long loadPlugin(SysDB& store, const char* name);
// Binds the protocol library's default generators (the MIQ ProtocolHandler setting, written as
// "upqprtcl" when empty), then loads every registered plug-in in the registry's order: 0.
UPQMEGL_EXPORT unsigned long loadPlugins();
// Terminates and deletes the plug-ins, lowest id first, then the default generators' binding.
UPQMEGL_EXPORT unsigned long unloadPlugins();
