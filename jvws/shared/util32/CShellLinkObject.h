// Shortcut files. A shortcut the desk writes is a freedesktop Desktop Entry (the command in
// "Exec", the description in "Name", the working folder in "Path", the icon in "Icon" with
// its index in "X-Joyvale-IconIndex") under the file name the desk gives it. Binary Windows
// shortcuts of the earlier edition are read too, but never written.
#pragma once

#include <cstdint>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);

class JVWSSHARED_EXPORT CShellLinkObject {
 public:
  // Reads a shortcut. `target` is emptied first; on success each out text that is not null
  // receives its field: the program, its arguments as one command line, the description and
  // the working folder, "%SystemRoot%" expanded in the target and the working folder. On
  // failure (STG_E_FILENOTFOUND, E_FAIL) the other out texts are not written.
  static HRESULT ReadShortcut(const std::string& link, std::string* description,
                              std::string* workingDir, std::string* target, std::string* arguments);
  // Writes a new shortcut to `target` with the description.
  static HRESULT CreateShortcut(const std::string& target, const std::string& link,
                                const std::string& description);
  static HRESULT GetShortcutIcon(const std::string& link, std::string* iconPath, int* index);
  // Sets the icon of a Desktop Entry shortcut, keeping the rest of the file.
  static HRESULT SetShortcutIcon(const std::string& link, const std::string& iconPath, int index);
};

}  // namespace jv
