// The children's folders as the family is read from them: every folder of the children folder
// but the base list's, the site database's and unfinished ones, the guest's first.
#pragma once

#include <string>
#include <vector>

#include "JvwsSharedExport.h"

namespace jv {

// The folder names below `childrenFolder` (ending in '/'): "." and "..", "Liste de base",
// "Database", folders whose names give no first name (beginning with "_", as an unfinished
// conversion's are) and whatever is not a folder are left out; "Invité" heads the list and
// the others follow in name order. Empty when the folder cannot be read. Every list of the
// children (the desk's, the mail's recipients, the accessories') is this one.
JVWSSHARED_EXPORT std::vector<std::string> ListKidFolders(const std::string& childrenFolder);

// Deletes what an interrupted conversion left below `childrenFolder`: the folders it builds a
// child in under a name beginning with "_", which no child's folder has.
JVWSSHARED_EXPORT void ClearUnfinishedKidFolders(const std::string& childrenFolder);

}  // namespace jv
