// Internet shortcuts: ".url" INI files whose section "InternetShortcut" holds the address and
// the shortcut's icon ("IconFile", "IconIndex"). Read and written through the profile
// functions, so other sections of the file (a desk item keeps its own) stay as they are.
#pragma once

#include <filesystem>
#include <string>

#include "IconLocation.h"

namespace jv {

class InternetShortcut {
 public:
  static std::string url(const std::filesystem::path& file);  // empty when missing
  static bool setUrl(const std::filesystem::path& file, const std::string& url);
  static IconLocation icon(const std::filesystem::path& file);
  static bool setIcon(const std::filesystem::path& file, const IconLocation& icon);
};

}  // namespace jv
