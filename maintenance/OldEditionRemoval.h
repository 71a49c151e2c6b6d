// Taking the earlier edition (Joyvale Hearthline 1.2 and 1.5) out of the way: its hold on the
// session through system.ini and win.ini of the Windows folder, then, once the parents agree,
// its registry keys, uninstall entries, folders and program files.
#pragma once

#include <string>
#include <vector>

#include "FileFunctions.h"

namespace jv::maint {

// The earlier desk program as it is named in those lines.
inline constexpr const char* kOldProgramFile = "joyvale.exe";

// When the "shell" of [boot] in system.ini names `program` (ignoring case): "OldShell" keeps
// it and "Shell" becomes "explorer.exe". True when it was changed.
bool RestoreWindowsShell(const std::string& program);
// Deletes the first blank-separated piece of "run" of [windows] in win.ini that names
// `program`; the rest is written back, each piece followed by a blank. True when changed.
bool RemoveRunEntry(const std::string& program);

// Deletes the version keys and uninstall entries of the earlier edition, then its product
// key when nothing is left in it; each failure reported.
void RemoveOldRegistryKeys(const Reporter& report);
// The 22 program files of the earlier edition in `folder`.
std::vector<std::string> ListOldProgramFiles(const std::string& folder);
// Removes the earlier folders "AD1", "HTML" and "Htmlhelp" (found ignoring case), the program
// files, and `folder` itself when nothing of the parents' own is left in it. False when the
// emptied folder could not be removed.
bool RemoveOldFiles(const std::string& folder, const Reporter& report);

// The pieces between the separators, empty ones kept.
std::vector<std::string> SplitText(const std::string& text, char separator);

}  // namespace jv::maint
