// The application entry of a program's windows, for the picture of a window that gives none
// of its own: the freedesktop rule is the entry whose "StartupWMClass" is the window's class,
// else the entry named after the class.
#pragma once

#include <optional>
#include <string>

#include "DesktopEntry.h"

namespace jv {

// Among the entries of the application folders (and their sub-folders), the first whose
// "StartupWMClass" is `windowClass`, else the first "<windowClass>.desktop" (the name compared
// ignoring case); hidden entries count as deleted. None for an empty class.
std::optional<DesktopEntry> FindWindowClassEntry(const std::string& windowClass);

}  // namespace jv
