// The folders of the desk, derived from the install path. Folders end in '/' except the
// base list folder; the case of every path is kept as it is.
#pragma once

#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// "Install Path" of the product key, ending in '/' (InstallPathSetting). When the value does not
// hold an absolute path (missing, empty, relative or too long), the data root's install path
// (<root>/JVC/), never the file system's root nor a folder relative to the current one.
JVWSSHARED_EXPORT std::string GetInstallPath();
// The install path cut before its last "JVC" (any case): the folder everything else lies in.
// A path without "JVC" is kept whole.
JVWSSHARED_EXPORT std::string GetProductFolder();
// <product folder>Enfants/
JVWSSHARED_EXPORT std::string GetChildrenFolder();
// <children folder>Liste de base/Applications et sites Web, without a final '/'.
JVWSSHARED_EXPORT std::string GetBaseListFolder();
// <children folder><child folder name>/, followed by "kid.ini" when `withFile`.
JVWSSHARED_EXPORT std::string GetKidIniPath(const std::string& childFolder, bool withFile);
// The section of a child's own values in kid.ini: the product name.
JVWSSHARED_EXPORT std::string GetKidIniSection();

}  // namespace jv
