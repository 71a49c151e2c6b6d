// What the program file dialog offers: its first folder and its file filters.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "JvwsSharedExport.h"

namespace jv {

// The filters of a kind of program choice (0 programs, shortcuts and other starters; 1
// programs and shortcuts; any other kind every file), in the toolkit's form "<label>
// (<patterns>)". The application menus hold Desktop Entry files, the shortcuts here; a program
// file carries no extension, so programs are chosen among every file, and kinds 0 and 1 offer
// the same two filters.
JVWSSHARED_EXPORT std::vector<std::string> ProgramFileFilters(int kind);

// The Start menu's "Programs" folder when it is a folder, else the Start menu; none when
// there is no Start menu.
JVWSSHARED_EXPORT std::optional<std::string> ProgramBrowseFolder();

}  // namespace jv
