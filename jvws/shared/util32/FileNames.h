// File names: short forms, unique new names and extensions.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "JvwsSharedExport.h"

namespace jv {

// The short (8.3) form of an existing path. Linux file names have no short form, so every
// part keeps its own name and the path stays as it is; false for an empty path or one that
// does not exist.
JVWSSHARED_EXPORT bool GetShortPath(std::string& path);

// A name "<prefix><digits>.<extension>" that no file in `folder` has yet, without the folder:
// the digits are the last 8 - (prefix length) digits of the time in seconds, and each of at
// most 10 tries takes the next number. Empty when the prefix or the extension is longer
// than 3 characters, or when every try is taken.
JVWSSHARED_EXPORT std::string MakeUniqueFileName(const std::string& folder,
                                                 const std::string& prefix,
                                                 const std::string& extension);
JVWSSHARED_EXPORT std::string MakeUniqueFileName(const std::string& folder,
                                                 const std::string& prefix,
                                                 const std::string& extension, std::time_t now);

// The extension of the path's file name with its dot (".bmp"), or empty.
JVWSSHARED_EXPORT std::string GetFileExtension(const std::string& path);
// The part of the path after its last '/'; the part up to it, with it (empty without one).
JVWSSHARED_EXPORT std::string GetFileNamePart(const std::string& path);
JVWSSHARED_EXPORT std::string GetFolderPart(const std::string& path);
// Whether the path ends with `end`, ignoring ASCII case.
JVWSSHARED_EXPORT bool EndsWithIgnoringCase(const std::string& path, std::string_view end);
// Whether two names are the same ignoring the case of every letter (not only ASCII), as
// Windows compares file names and the desk's lists compare names and titles.
JVWSSHARED_EXPORT bool EqualsIgnoringCase(const std::string& a, const std::string& b);
// A shortcut file of the system: a ".lnk" file or a Desktop Entry.
JVWSSHARED_EXPORT bool IsShortcutFile(const std::string& path);
// A program of its own: a ".exe" name, or (Linux programs carry no extension) any executable
// file that is not a folder.
JVWSSHARED_EXPORT bool IsProgramFile(const std::string& path);

}  // namespace jv
