// The open-file dialog in which an adult chooses a program for the desk.
#pragma once

#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// Shows the dialog with `title` on the Start menu (ProgramFileFilter.h gives its folder and
// filters), owned by the active window. True with the chosen path in `out`; false when there
// is no Start menu or nothing was chosen.
JVWSSHARED_EXPORT bool BrowseForProgramFile(const std::string& title, std::string* out, int kind);

}  // namespace jv
