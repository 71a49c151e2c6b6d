// Writes the settings a fresh install needs before the desk first starts: the install path
// of the data root (JOYVALE_ROOT), <root>/JVC/, where `make run` installs the programs.
// Values already present are kept.
#include <cstdio>

#include "DataRoot.h"
#include "RegistryStore.h"

namespace {
constexpr const char* kProductKey = "Software\\Quorly\\Joyvale";
}

int main() {
  jv::RegistryStore& reg = jv::RegistryStore::forDataRoot();
  std::string current;
  if (reg.queryString(jv::Hive::LocalMachine, kProductKey, "Install Path", current) == jv::REG_OK &&
      !current.empty()) {
    return 0;
  }
  long rc = reg.setString(jv::Hive::LocalMachine, kProductKey, "Install Path",
                          (jv::dataRoot() / "JVC/").string());
  if (rc != jv::REG_OK) {
    std::fprintf(stderr, "jvfirstrun: cannot write the settings store %s (error %ld)\n",
                 jv::registryPath().c_str(), rc);
    return 1;
  }
  return 0;
}
