// Which program opens a file: the file's MIME type, its default application in the
// freedesktop mimeapps.list files, and that application's Desktop Entry.
#pragma once

#include <string>
#include <vector>

#include "JvwsSharedExport.h"

namespace jv {

// The Desktop Entry file of the default application for `mimeType` (or, failing that, for
// one of the types it derives from); empty when none is set or the entry is missing.
JVWSSHARED_EXPORT std::string FindDefaultApplication(const std::string& mimeType);
// The MIME type of a file, by its name and content.
JVWSSHARED_EXPORT std::string GetFileMimeType(const std::string& path);
// The icon names of a file's MIME type: its own, then its generic one.
JVWSSHARED_EXPORT std::vector<std::string> GetFileTypeIconNames(const std::string& path);
// The command of the default application for `path`, with `path` in place of its field
// codes; empty when there is no application or its command is invalid.
JVWSSHARED_EXPORT std::vector<std::string> FindOpenCommand(const std::string& path);

}  // namespace jv
