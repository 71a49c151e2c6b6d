/*
 * Builds a fresh temporary data root, fills its install folder with links, writes the settings and
 * registers the test plug-in. JOYVALE_ROOT is set before the steps that follow, and the settings
 * file is complete before the registration. Removing the root later deletes the links, not the
 * build's files they point to.
 */
#include "AdapterRoot.h"

#include <stdlib.h>

#include <fstream>

#include "InstallFolder.h"
#include "PluginRecordFunctions.h"

namespace fs = std::filesystem;

fs::path MakeAdapterRoot() {
  // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable string.
  std::string pattern = (fs::temp_directory_path() / "upqpicap-XXXXXX").string();
  fs::path root = mkdtemp(pattern.data());
  setenv("JOYVALE_ROOT", root.c_str(), 1);
  fs::path install = MakeInstallFolder(root);
  for (const auto& entry : fs::directory_iterator(UPQPICAP_TEST_JVC)) {
    fs::create_symlink(entry.path(), install / entry.path().filename());
  }
  fs::create_symlink(UPQPICAP_TEST_PLUGIN, install / "libadapterplug.so");
  std::ofstream(root / "upmiq.ini") << "[MIQ]\nHasSeenSetup=1\nIsEnabled=1\n";
  // The record's "adapterplug" is the linked file's name without "lib" and ".so"; the two must
  // change together.
  MIQPluginRecord record{44,
                         1,
                         const_cast<char*>("ADAPTER"),
                         const_cast<char*>("Adapter test plug-in"),
                         nullptr,
                         nullptr,
                         const_cast<char*>("adapterplug"),
                         nullptr,
                         1,
                         0,
                         0};
  MIQRegisterPlugin(&record, 1);
  return root;
}
