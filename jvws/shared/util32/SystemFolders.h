// The system's folders as the desk knows them: the Windows folder, the shell's special
// folders and the program's own file.
#pragma once

#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// Shell special folders the desk asks for (CSIDL numbers).
enum SpecialFolder : int {
  CSIDL_PERSONAL = 5,    // the user's documents: the XDG documents folder
  CSIDL_STARTMENU = 11,  // the Start menu: the first XDG applications folder that exists
};

// <root>/Windows, without a final '/'.
JVWSSHARED_EXPORT std::string GetWindowsFolder();
// When `text` holds "%SystemRoot%": the Windows folder followed by the text after it (what
// comes before it is dropped); else `text`.
JVWSSHARED_EXPORT std::string ExpandSystemRoot(const std::string& text);
// The folder's path; false when the system has none.
JVWSSHARED_EXPORT bool GetSpecialFolderPath(int csidl, std::string* path);
// The full path of the running program's file.
JVWSSHARED_EXPORT std::string GetModulePath();

}  // namespace jv
