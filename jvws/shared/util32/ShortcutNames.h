// Clean-up of the names the shell gives copies of files and shortcuts.
#pragma once

#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// Removes from the start of `name` every "Shortcut to " and then every "Copy of ", each
// optionally numbered as in "Shortcut (3) to " or "Copy (2) of ". Case-sensitive; a "(" with
// digits but no ")" leaves the name as it is.
JVWSSHARED_EXPORT void StripShortcutPrefixes(std::string& name);

}  // namespace jv
