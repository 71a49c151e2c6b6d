// Deleting a folder with everything in it, and the walk of a folder tree it stands on.
#pragma once

#include <sys/types.h>

#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// Deletes `folder` (a final '/' is dropped) with all its files and subfolders, hidden ones
// too. Symbolic links are deleted as links: nothing they point to is touched, and a `folder`
// that is itself a link is refused. Only folders strictly inside the data root are deleted.
// Folders are made writable first, as the system clears attributes. When a file cannot be
// deleted, "Unable to delete file <path>!" is reported (ReportMessage) and the deletion
// stops there. True when the folder is gone (or was not there).
JVWSSHARED_EXPORT bool DeleteFolderTree(const std::string& folder);

// What a walk of a folder tree does at each entry. Folders are reached through the open folder
// that holds them (no current folder is changed) and a link is never followed: it is met as a
// file. Every call answers whether the walk goes on.
class JVWSSHARED_EXPORT FolderTreeVisitor {
 public:
  virtual ~FolderTreeVisitor() = default;
  // Before the folder `name` of the open folder `parent` is listed (`mode` as lstat gives it).
  virtual bool Enter(int parent, const char* name, const std::string& path, mode_t mode) = 0;
  // An entry of the open folder `folder` that is not a folder.
  virtual bool File(int folder, const char* name, const std::string& path) = 0;
  // After the folder's entries; `listed` is false when it could not be opened or read whole.
  virtual bool Leave(int parent, const char* name, const std::string& path, bool listed) = 0;
};

// Walks the folder `name` of the open folder `parent` depth first, `path` naming it in the
// visitor's calls. A `name` that is not there is passed by (true); one that is not a folder
// is refused (false). False also when a visitor's call stopped the walk.
JVWSSHARED_EXPORT bool WalkFolderTree(int parent, const char* name, const std::string& path,
                                      FolderTreeVisitor& visitor);

}  // namespace jv
