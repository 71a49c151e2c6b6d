// The first-version converter's file helpers: paths found ignoring case as the first version's
// file system found them, the removal of its data folder and the backups of its files.
#pragma once

#include <string>

#include "FileFunctions.h"

namespace jv::maint {

// `MakeShortPath`: '\' read as '/'; every component of the absolute `path` is looked up in
// its folder ignoring case (an exact match first) and kept as found, so the result names the
// file that the first version meant. Linux names have no 8.3 form. It ends in '/' only when
// `path` did. False, with `path` unchanged, when it is not absolute or a component is missing.
bool MakeShortPath(std::string& path);

// An existing folder that can be entered; false for an empty path.
bool FolderExists(const std::string& path);
// Creates the folder (one level; a final '/' allowed) and makes its entry reach the disk
// with its parent. True when it is there.
bool MakeFolder(const std::string& folder);

// `RemoveFolderTree`: deletes `folder` and what it holds, except entries whose names begin
// with '.', which stay with the folders that hold them. A file that cannot be deleted is
// reported as "Unable to delete file <path>!" and the removal goes on; folders that cannot
// be removed stay silently. Links are deleted as links.
void RemoveFolderTree(const std::string& folder, const Reporter& report);

// `BackupFile`: gives the file a backup name <path without its extension>.<n>, n the first
// of 1 to 999 that is free; the extension is looked for in the last component only. With
// `remove` the file is moved there; without, it also stays under its own name (a second name
// of the same file, so that a new file may then replace it). The backup never replaces a
// file. Without `remove`, a backup that already is the same file counts as done. False when
// no name was free or the file could not be given one.
bool BackupFile(const std::string& path, bool remove);

}  // namespace jv::maint
