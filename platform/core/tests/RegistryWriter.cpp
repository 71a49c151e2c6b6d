// Test helper: one of several processes writing the same registry key at once.
//   jvplatform_registry_writer <store file> <go file> <tag> <count>
// Waits until <go file> exists, so that all writers start together, then writes <count>
// values "<tag>-<i>" = i under HKCU\Software\Shared, moves the shared value "last" and creates
// shared subkeys. Exits 1 at the first call that fails.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "RegistryStore.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s STORE GO TAG COUNT\n", argv[0]);
    return 2;
  }
  const std::string tag = argv[3];
  const int count = std::atoi(argv[4]);
  while (::access(argv[2], F_OK) != 0) ::usleep(500);

  std::unique_ptr<jv::RegistryStore> store = jv::RegistryStore::open(argv[1]);
  if (!store) {
    std::fprintf(stderr, "%s: cannot open the store\n", tag.c_str());
    return 1;
  }
  const std::string key = "Software\\Shared";
  for (int i = 0; i < count; ++i) {
    long rc = store->setDword(jv::Hive::CurrentUser, key, tag + "-" + std::to_string(i), i);
    if (rc == jv::REG_OK) rc = store->setString(jv::Hive::CurrentUser, key, "last", tag);
    if (rc == jv::REG_OK) {
      rc = store->createKey(jv::Hive::CurrentUser, key + "\\Sub" + std::to_string(i % 7));
    }
    if (rc != jv::REG_OK) {
      std::fprintf(stderr, "%s: write %d failed with error %ld\n", tag.c_str(), i, rc);
      return 1;
    }
  }
  return 0;
}
