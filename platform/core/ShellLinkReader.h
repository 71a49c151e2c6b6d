// A reader of binary Windows shortcuts (".lnk", the published shell link format), for the
// shortcut files of the earlier edition. It reads the target (from the link information:
// local path, or network share and path; else the relative path), the working folder, the
// arguments, the description and the icon location. Paths stay in their Windows form.
// Every offset and length is checked against the file; a file that breaks them is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "IconLocation.h"

namespace jv {

struct ShellLink {
  std::string target;
  std::string workingDir;
  std::string arguments;
  std::string description;
  IconLocation icon;
};

class ShellLinkReader {
 public:
  static std::optional<ShellLink> read(const std::filesystem::path& file);
  static std::optional<ShellLink> parse(std::string_view bytes);
};

}  // namespace jv
