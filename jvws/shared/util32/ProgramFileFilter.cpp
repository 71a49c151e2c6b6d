/*
 * Gives the file dialog its filters and a starting folder found through GetSpecialFolderPath.
 */
#include "ProgramFileFilter.h"

#include <filesystem>
#include <system_error>

#include "SystemFolders.h"

namespace jv {

std::vector<std::string> ProgramFileFilters(int kind) {
  const std::string all = "Tous les fichiers (*)";
  if (kind != 0 && kind != 1) return {all};
  return {"Raccourcis d'applications (*.desktop)", all};
}

std::optional<std::string> ProgramBrowseFolder() {
  std::string startMenu;
  if (!GetSpecialFolderPath(CSIDL_STARTMENU, &startMenu) || startMenu.empty()) return std::nullopt;
  const std::filesystem::path programs = std::filesystem::path(startMenu) / "Programs";
  std::error_code ec;
  // With ec given, a missing or unreadable folder answers false instead of throwing, and the Start
  // menu is used.
  if (std::filesystem::is_directory(programs, ec)) return programs.string();
  return startMenu;
}

}  // namespace jv
