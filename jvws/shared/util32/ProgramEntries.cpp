/*
 * Sets, clears and checks two start-list values in the registry store of the data root. The public
 * functions build a StartListEntry from desk strings and the program's path, and it compares or
 * changes the stored value. SetRunServicesEntry also keeps the session's autostart entry in step.
 */
#include "ProgramEntries.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "AutostartEntry.h"
#include "DataRoot.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "SystemFolders.h"

namespace jv {
namespace {

struct StartListEntry {
  std::string key;
  std::string name;
  std::string text;

  bool IsSet() const {
    std::string stored;
    // A value with another text, such as the path of a program since moved, counts as not set:
    // Set(true) overwrites it and Set(false) leaves it.
    return RegistryStore::forDataRoot().queryString(Hive::LocalMachine, key, name, stored) ==
               REG_OK &&
           equalsIgnoringAsciiCase(stored, text);
  }

  void Set(bool set) const {
    RegistryStore& store = RegistryStore::forDataRoot();
    if (store.createKey(Hive::LocalMachine, key) != REG_OK) return;
    const bool isSet = IsSet();
    if (set && !isSet) {
      store.setString(Hive::LocalMachine, key, name, text);
    } else if (!set && isSet) {
      store.deleteValue(Hive::LocalMachine, key, name);
    }
  }
};

StartListEntry RunServicesEntry() {
  return {DeskString(IDS_RUN_SERVICES_KEY), DeskString(IDS_PRODUCT_NAME), GetModulePath()};
}

StartListEntry RegistryFixerEntry() {
  const std::string program = GetModulePath();
  // For "/opt/jv/desk" this keeps "/opt/jv/" and adds the fixer's name.
  return {DeskString(IDS_RUN_ONCE_KEY), DeskString(IDS_REGISTRY_FIXER_VALUE),
          program.substr(0, program.rfind('/') + 1) + DeskString(IDS_REGISTRY_FIXER_PROGRAM)};
}

// The session starts the desk on the data root it runs on now.
std::vector<std::string> DeskCommand() {
  const char* root = std::getenv("JOYVALE_ROOT");
  if (root == nullptr || *root == '\0') return {GetModulePath()};
  return {"env", "JOYVALE_ROOT=" + dataRoot().string(), GetModulePath()};
}

}  // namespace

void SetRunServicesEntry(bool set) {
  RunServicesEntry().Set(set);
  const AutostartEntry autostart(DeskString(IDS_PRODUCT_NAME));
  // Autostart is written even when the registry value was already right, so a changed data root
  // reaches it.
  if (set) {
    autostart.Write(DeskCommand());
  } else {
    autostart.Remove();
  }
}

bool IsRunServicesEntrySet() {
  return RunServicesEntry().IsSet();
}

void SetRegistryFixerEntry(bool set) {
  RegistryFixerEntry().Set(set);
}

bool IsRegistryFixerEntrySet() {
  return RegistryFixerEntry().IsSet();
}

}  // namespace jv
