// The children's folders as the family is read from them: every folder of the children folder
// but the base list's and the site database's, the guest's first.
#pragma once

#include <string>
#include <vector>

#include "JvwsSharedExport.h"

namespace jv {

// The folder names below `childrenFolder` (ending in '/'): "." and "..", "Liste de base",
// "Database" and whatever is not a folder are left out; "Invité" heads the list and the
// others follow in name order. Empty when the folder cannot be read.
JVWSSHARED_EXPORT std::vector<std::string> ListKidFolders(const std::string& childrenFolder);

}  // namespace jv
