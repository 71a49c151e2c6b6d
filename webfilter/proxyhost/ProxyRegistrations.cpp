/*
 * Checks the two plug-in records the host depends on and registers those that are absent or differ
 * from what is expected. The host's server thread calls ensure() before it initializes the engine
 * and gives up when the result is false.
 */
#include "ProxyRegistrations.h"

#include <string_view>

#include "PluginRecordFunctions.h"

namespace ProxyRegistrations {
namespace {

struct Plugin {
  const char* name;
  const char* descriptiveName;
  const char* description;
  const char* library;
};

constexpr Plugin kBase{"UPMIQDefault", "MIQ Base plugin", "Default MIQ plugin", "upqmegl"};
constexpr Plugin kFilter{"JoyvalePlugin", "Joyvale Plugin", "Provides safe web access for children",
                         "jvplugin"};

// Registered as version 1.0 of the right library, and enabled.
bool present(const Plugin& plugin) {
  // A record that was found must be released on every path, and its library name is compared
  // before that.
  MIQPluginRecord* record = MIQQueryRegisteredPlugin(plugin.name);
  if (!record) return false;
  bool ok = record->libraryOrClass && std::string_view(record->libraryOrClass) == plugin.library &&
            record->majorVersion == 1 && record->minorVersion == 0 && record->enabled == 1;
  MIQReleaseQueryPluginRegistration(record);
  return ok;
}

unsigned long registerPlugin(const Plugin& plugin) {
  // Zeroed first, so the fields not set below hold zero or null.
  MIQPluginRecord record{};
  record.size = sizeof record;
  record.type = 1;
  record.name = const_cast<char*>(plugin.name);
  record.descriptiveName = const_cast<char*>(plugin.descriptiveName);
  record.description = const_cast<char*>(plugin.description);
  record.libraryOrClass = const_cast<char*>(plugin.library);
  record.majorVersion = 1;
  record.minorVersion = 0;
  return MIQRegisterPlugin(&record, 1);
}

}  // namespace

// A failure for the base plug-in is printed but does not stop the work; the filter plug-in alone
// decides the result.
bool ensure(std::ostream& out) {
  if (!present(kBase)) {
    if (unsigned long rc = registerPlugin(kBase))
      out << "Registration of " << kBase.name << " failed reason : " << rc << std::endl;
  }
  return present(kFilter) || registerPlugin(kFilter) == 0;
}

}  // namespace ProxyRegistrations
