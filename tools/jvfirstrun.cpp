// Writes the settings a fresh install needs before the desk first starts: the install path
// of the data root (JOYVALE_ROOT), <root>/JVC/, where `make run` installs the programs, and
// the browser's key, where the desk keeps the user's web-page handlers while the browser stands
// in for them. As set-up does, it also writes the edition
// key's install path and the empty uninstall entry that the maintenance programs read, the
// page view's version as the browser's, and the installed desk themes. Values already present
// are kept.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>

#include "DataRoot.h"
#include "RegistryStore.h"

namespace {
constexpr const char* kProductKey = "Software\\Quorly\\Joyvale";
constexpr const char* kBrowserKey = "Software\\Quorly\\Joyvale\\Browser";
constexpr const char* kEditionKey = "Software\\Quorly\\Joyvale Surfkeep";
constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Joyvale Surfkeep";
constexpr const char* kPageViewKey = "SOFTWARE\\Microsoft\\Internet Explorer";
constexpr const char* kDesksKey = "Software\\Quorly\\Joyvale\\Desks";
// The theme libraries by position, as the desk changer counts them ("Desk1" first); each
// library's own record holds its desk number.
constexpr const char* kThemes[] = {"decor11.dll", "decor12.dll", "decor15.dll", "decor16.dll"};
constexpr const char* kAccessoriesKey = "Software\\Quorly\\Joyvale\\Accessories";
// The desk accessories by index ("Accessory1" first), by their bare library names.
constexpr const char* kAccessories[] = {"JVEmail.dll", "JVName.dll", "JVChngr.dll", "JVPhoto.dll",
                                        "JVClndr.dll", "JVVMail.dll"};

int failed(long rc) {
  std::fprintf(stderr, "jvfirstrun: cannot write the settings store %s (error %ld)\n",
               jv::registryPath().c_str(), rc);
  return 1;
}

// Writes the value unless it is there and not empty.
long setMissing(jv::RegistryStore& reg, const char* key, const char* name,
                const std::string& text) {
  std::string current;
  if (reg.queryString(jv::Hive::LocalMachine, key, name, current) == jv::REG_OK &&
      !current.empty()) {
    return jv::REG_OK;
  }
  return reg.setString(jv::Hive::LocalMachine, key, name, text);
}

long setMissingDword(jv::RegistryStore& reg, const char* key, const char* name, uint32_t value) {
  uint32_t current = 0;
  if (reg.queryDword(jv::Hive::LocalMachine, key, name, current) == jv::REG_OK) return jv::REG_OK;
  return reg.setDword(jv::Hive::LocalMachine, key, name, value);
}

// A numbered list: its count, then "<prefix>1", "<prefix>2"… holding the names in order.
long writeList(jv::RegistryStore& reg, const char* key, const char* countName, const char* prefix,
               std::span<const char* const> names) {
  long rc = setMissingDword(reg, key, countName, uint32_t(names.size()));
  for (size_t n = 0; n < names.size() && rc == jv::REG_OK; ++n) {
    rc = setMissing(reg, key, (prefix + std::to_string(n + 1)).c_str(), names[n]);
  }
  return rc;
}

}  // namespace

int main() {
  jv::RegistryStore& reg = jv::RegistryStore::forDataRoot();
  for (const char* key : {kBrowserKey, kUninstallKey}) {
    if (long rc = reg.createKey(jv::Hive::LocalMachine, key); rc != jv::REG_OK) return failed(rc);
  }
  for (const char* key : {kProductKey, kEditionKey}) {
    if (long rc = setMissing(reg, key, "Install Path", (jv::dataRoot() / "JVC/").string());
        rc != jv::REG_OK) {
      return failed(rc);
    }
  }
  if (long rc = writeList(reg, kDesksKey, "NumDesks", "Desk", kThemes); rc != jv::REG_OK) {
    return failed(rc);
  }
  if (long rc = writeList(reg, kAccessoriesKey, "NumAccessories", "Accessory", kAccessories);
      rc != jv::REG_OK) {
    return failed(rc);
  }
  const long rc = setMissing(reg, kPageViewKey, "Version", JV_PAGE_VIEW_VERSION);
  return rc == jv::REG_OK ? 0 : failed(rc);
}
