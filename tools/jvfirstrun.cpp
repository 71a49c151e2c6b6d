// Writes the settings a fresh install needs before the desk first starts: the install path
// of the data root (JOYVALE_ROOT) and the browser's key, where the desk keeps the user's web-page
// handlers while the browser stands in for them. Values already present are kept.
#include <cstdio>

#include "DataRoot.h"
#include "RegistryStore.h"

namespace {
constexpr const char* kProductKey = "Software\\Quorly\\Joyvale";
constexpr const char* kBrowserKey = "Software\\Quorly\\Joyvale\\Browser";

int failed(long rc) {
  std::fprintf(stderr, "jvfirstrun: cannot write the settings store %s (error %ld)\n",
               jv::registryPath().c_str(), rc);
  return 1;
}
}  // namespace

int main() {
  jv::RegistryStore& reg = jv::RegistryStore::forDataRoot();
  if (long rc = reg.createKey(jv::Hive::LocalMachine, kBrowserKey); rc != jv::REG_OK) {
    return failed(rc);
  }
  std::string current;
  if (reg.queryString(jv::Hive::LocalMachine, kProductKey, "Install Path", current) == jv::REG_OK &&
      !current.empty()) {
    return 0;
  }
  long rc = reg.setString(jv::Hive::LocalMachine, kProductKey, "Install Path",
                          jv::installPath().string());
  return rc == jv::REG_OK ? 0 : failed(rc);
}
