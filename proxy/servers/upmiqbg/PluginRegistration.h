// The console server's registration commands on the framework registry's plug-in records.
// Each reports its failures on standard output and returns false when one failed.
#pragma once

#include <ostream>

namespace PluginRegistration {

// The engine's own plug-in "UPMIQDefault", replacing an existing record.
bool registerDefault(std::ostream& out);
// Registers the engine's own plug-in when no record of it is there: the one whose pages (the
// setup page first) a new data root's server needs.
bool ensureDefault(std::ostream& out);
// Every record of the registration file, never replacing an existing one.
bool registerFile(const char* file, std::ostream& out);
bool deregisterDefault(std::ostream& out);
bool deregisterAll(std::ostream& out);
// The records of every registered plug-in.
bool list(std::ostream& out);

}  // namespace PluginRegistration
