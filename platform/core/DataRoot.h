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

// The data root, made private to its user: created with mode 0700 when missing; an older
// root that other accounts may enter has group and other permissions taken from everything
// in it (not through symbolic links), once, with one line in the log. From the first call on,
// what this process creates is private (umask 077); the programs it starts get the umask it
// had before (StartingUmask).
std::filesystem::path PrepareDataRoot();
// The umask the process had before PrepareDataRoot made it 077; -1 while it has not.
int StartingUmask();

// <root>/run/, created with mode 0700 on first use: named objects and sockets.
std::filesystem::path runFolder();

// <root>/registry.db: the registry store's file.
std::filesystem::path registryPath();

}  // namespace jv
