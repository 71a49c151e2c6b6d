// Deleting a folder with everything in it.
#pragma once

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

}  // namespace jv
