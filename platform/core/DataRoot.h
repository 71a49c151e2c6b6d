// The data root: the one folder under which a running system keeps everything.
#pragma once

#include <filesystem>

namespace jv {

// JOYVALE_ROOT when set, else ~/.local/share/joyvale; always absolute. Read on every
// call so tests can point a process at their own root.
std::filesystem::path dataRoot();

// <root>/JVC/: the install path, where programs, libraries and pages live.
std::filesystem::path installPath();

// <root>/run/, created with mode 0700 on first use: named objects and sockets.
std::filesystem::path runFolder();

// <root>/registry.db: the registry store's file.
std::filesystem::path registryPath();

}  // namespace jv
