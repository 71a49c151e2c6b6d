// Where the first version's desk program "joyvale.exe" lies. The first version's Windows drive
// root is the data root (where the desk keeps joyvale.swp) and its Windows folder is
// <root>/Windows; a path found in their files is looked up ignoring case (MakeShortPath).
#pragma once

#include <optional>
#include <string>

namespace jv::maint {

// `LocateDeskProgram`: the first of these that finds a program that opens for reading:
//   1. the leading run of path characters (ASCII letters, '.', ':', '\', '/') of joyvale.swp
//      in the data root, as a folder;
//   2. the "shell" of [boot] in system.ini when it names joyvale: its path when it has a
//      folder, else (or when that does not open) each folder of PATH;
//   3. joywin/joyvale.exe in the data root;
//   4. a run of path characters in the group file joyvale.grp of the Windows folder that ends
//      in joyvale and at most 4 more characters; when there are such runs with joyvale but
//      none opens, each folder of PATH.
// PATH is split at ':'. The program's path as found; none when no step found it.
std::optional<std::string> LocateDeskProgram();

}  // namespace jv::maint
