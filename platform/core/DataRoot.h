// The data root: the one folder under which a running system keeps everything.
#pragma once

#include <filesystem>

namespace jv {

// JOYVALE_ROOT when set, else ~/.local/share/joyvale; always absolute. Read on every
// call so tests can point a process at their own root.
std::filesystem::path dataRoot();

// The install path, where programs, libraries and pages live, ending in '/': the value
// "Install Path" of the product key in the settings store when it holds an absolute path,
// else the folder of the running program's own executable, so that a build's JVC/ folder
// serves as it stands on a fresh data root.
std::filesystem::path installPath();

// <root>/run/, created with mode 0700 on first use: named objects and sockets.
std::filesystem::path runFolder();

// <root>/registry.db: the registry store's file.
std::filesystem::path registryPath();

}  // namespace jv
