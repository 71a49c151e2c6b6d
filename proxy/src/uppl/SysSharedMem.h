// Named blocks of memory shared by the processes of one data root. A block lives while the
// process that made it runs: when that process dies, the name is free again and the next
// SysCreateSharedMem makes the block anew. Blocks stay mapped until the process ends.
#pragma once

#include "UpqExport.h"

// A new zero-filled block of `size` bytes, mapped for writing; null when a live process has
// a block of that name (rc 183) or on failure, each reported as an error record
// "CreateSharedMem: rc = <code>" to the framework's log and trace.
UPQ_EXPORT void* SysCreateSharedMem(const char* name, unsigned long size);
// Maps the block a live process has made; null when none, reported as an error record
// "OpenSharedMem: rc = <code>".
UPQ_EXPORT void* SysOpenSharedMem(const char* name);
