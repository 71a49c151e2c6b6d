// The folders of the desk, derived from the install path. Folders end in '/' except the
// base list folder; the case of every path is kept as it is.
#pragma once

#include <string>

namespace jv {

// "Install Path" of the product key, ending in '/'. When the value is missing or empty, the
// program's own folder (installPath()), never the file system's root.
std::string GetInstallPath();
// The install path cut before its last "JVC" (any case): the folder everything else lies in.
// A path without "JVC" is kept whole.
std::string GetProductFolder();
// <product folder>Enfants/
std::string GetChildrenFolder();
// <children folder>Liste de base/Applications et sites Web, without a final '/'.
std::string GetBaseListFolder();
// <children folder><child folder name>/, followed by "kid.ini" when `withFile`.
std::string GetKidIniPath(const std::string& childFolder, bool withFile);
// The section of a child's own values in kid.ini: the product name.
std::string GetKidIniSection();

}  // namespace jv
