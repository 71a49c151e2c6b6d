#include "ProgramFileFilter.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "SystemFolders.h"

namespace jv {
namespace {

// The system's filter texts: pairs of label and "; "-separated patterns, each ended by '|'.
std::string_view FilterText(int kind) {
  switch (kind) {
    case 0:
      return "*.exe; *.lnk;...|*.exe; *.lnk; *.inf; *.pif; *.com|(*.exe)            |*.exe|"
             "(*.lnk)          |*.lnk|(*.*)          |*.*||";
    case 1:
      return "                |*.exe; *.lnk|(*.exe)            |*.exe|(*.lnk)          |*.lnk||";
    default:
      return "(*.*)          |*.*||";
  }
}

std::string Patterns(std::string_view list) {
  std::string patterns;
  while (!list.empty()) {
    const size_t end = list.find(';');
    std::string_view pattern = list.substr(0, end);
    while (pattern.starts_with(' ')) pattern.remove_prefix(1);
    while (pattern.ends_with(' ')) pattern.remove_suffix(1);
    if (!pattern.empty()) {
      if (!patterns.empty()) patterns += ' ';
      patterns += pattern;
      if (pattern == "*.lnk") patterns += " *.desktop";
    }
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  return patterns;
}

}  // namespace

std::vector<std::string> ProgramFileFilters(int kind) {
  std::vector<std::string> filters;
  std::string_view text = FilterText(kind);
  for (;;) {
    const size_t labelEnd = text.find('|');
    if (labelEnd == 0 || labelEnd == std::string_view::npos) break;
    const size_t patternsEnd = text.find('|', labelEnd + 1);
    if (patternsEnd == std::string_view::npos) break;
    filters.push_back(std::string(text.substr(0, labelEnd)) + " (" +
                      Patterns(text.substr(labelEnd + 1, patternsEnd - labelEnd - 1)) + ")");
    text.remove_prefix(patternsEnd + 1);
  }
  return filters;
}

std::optional<std::string> ProgramBrowseFolder() {
  std::string startMenu;
  if (!GetSpecialFolderPath(CSIDL_STARTMENU, &startMenu) || startMenu.empty()) return std::nullopt;
  const std::filesystem::path programs = std::filesystem::path(startMenu) / "Programs";
  std::error_code ec;
  if (std::filesystem::is_directory(programs, ec)) return programs.string();
  return startMenu;
}

}  // namespace jv
