// The product's uninstall log "Uninst.isu", kept in the product root, and what the outside
// uninstaller does with it. One entry a line, in UTF-8; blank lines and lines starting with
// '#' are comments:
//   File <path>          a file the install made, relative to the log's folder
//   Key <HKLM|HKCU>\<path>  a registry key the install made, removed with all it holds
// Removal deletes exactly those files and keys, then the folders of the files that are left
// empty, up to the log's folder, and the log itself. A path that is absolute or climbs out of
// the log's folder ("..") is passed by.
#pragma once

#include <string>
#include <vector>

namespace jv::maint {

struct UninstallLog {
  std::vector<std::string> files;
  std::vector<std::string> keys;

  static UninstallLog Parse(const std::string& text);
  std::string Text() const;
};

// Removes what the log at `logFile` lists; false when the log cannot be read.
bool RunUninstallLog(const std::string& logFile);

}  // namespace jv::maint
