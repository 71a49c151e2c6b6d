// Clean-up of the names the shell gives copies of files and shortcuts.
#pragma once

#include <string>
#include <string_view>

#include "JvwsSharedExport.h"

namespace jv {

// Removes from the start of `name` every "Shortcut to " and then every "Copy of ", each
// optionally numbered as in "Shortcut (3) to " or "Copy (2) of ". Case-sensitive; a "(" with
// digits but no ")" leaves the name as it is.
// Removes one `word`, an optional "(digits)" with at most one blank after it, and `link`
// from the front of `name`; false, with `name` unchanged, when they are not all there.
JVWSSHARED_EXPORT bool StripNumberedPrefix(std::string& name, std::string_view word,
                                           std::string_view link);

JVWSSHARED_EXPORT void StripShortcutPrefixes(std::string& name);

}  // namespace jv
