// The framework's plain system functions: sleeping, the current folder, the environment and
// folder creation. Texts they hand back are new[] copies the caller frees with delete[].
#pragma once

#include "UpqExport.h"

UPQ_EXPORT void SysSleep(int milliseconds);
// The current folder, always ending with '/'.
UPQ_EXPORT char* SysCurrentDirectory();
// The variable's value, or null when it is not set.
UPQ_EXPORT char* SysGetEnv(const char* name);
// Creates every folder along a '/'-separated path, relative to the current folder unless it
// is absolute; the current folder never changes (other threads rely on it). The mkdir()
// result for the last folder (0 made, -1 not made, for example because it exists), or 0 for
// a path without parts.
UPQ_EXPORT int SysMakePath(const char* path);
