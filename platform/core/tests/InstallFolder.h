// The install folder of a test's data root, as set-up makes it: <root>/JVC, named in the
// settings store as the install path.
#pragma once

#include <filesystem>

#include "RegistryStore.h"

inline std::filesystem::path MakeInstallFolder(const std::filesystem::path& root) {
  std::filesystem::path folder = root / "JVC";
  std::filesystem::create_directories(folder);
  jv::RegistryStore::forDataRoot().setString(jv::Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                             "Install Path", folder.string());
  return folder;
}
