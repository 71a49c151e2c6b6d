// File and folder operations of the desk. Patterns name a folder and, after its last '/', a
// file name with the wildcards '*' and '?' compared ignoring ASCII case, as the system's
// own file names compare; a pattern ending in '/' stands for every file of the folder.
// Nothing here changes the current folder.
#pragma once

#include <string>

#include "JvwsSharedExport.h"
#include "ScopedFd.h"

namespace jv {

// Deletes every file that matches; folders that match stay. True when at least one entry
// (the folder's "." and ".." count) matched; false when the folder cannot be read.
JVWSSHARED_EXPORT bool DeleteMatchingFiles(const std::string& pattern);
// Copies every file that matches into `destination` (an existing folder) under its own name,
// replacing a file of that name atomically (AtomicFile.h). Returns as DeleteMatchingFiles.
JVWSSHARED_EXPORT bool CopyMatchingFiles(const std::string& pattern,
                                         const std::string& destination);

JVWSSHARED_EXPORT bool CreateFolder(const std::string& path);
// Removes an empty folder.
JVWSSHARED_EXPORT bool RemoveFolder(const std::string& path);
// Moves or renames a file or folder; false when `to` exists. A file is copied across file
// systems.
JVWSSHARED_EXPORT bool MoveFileTo(const std::string& from, const std::string& to);
// An existing file opened for writing from its start without being cut, or a new one;
// an invalid descriptor on failure.
JVWSSHARED_EXPORT ScopedFd OpenFileForWrite(const std::string& path);

}  // namespace jv
