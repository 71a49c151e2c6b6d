/*
 * Finds folders from the data root and the XDG folders, and the program's file from /proc.
 */
#include "SystemFolders.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "DataRoot.h"
#include "XdgFolders.h"

namespace jv {

std::string GetWindowsFolder() {
  return (dataRoot() / "Windows").string();
}

std::string ExpandSystemRoot(const std::string& text) {
  constexpr std::string_view kToken = "%SystemRoot%";
  const size_t at = text.find(kToken);
  if (at == std::string::npos) return text;
  // Only the first token is replaced: "x%SystemRoot%/a" becomes the Windows folder followed by
  // "/a".
  return GetWindowsFolder() + text.substr(at + kToken.size());
}

bool GetSpecialFolderPath(int csidl, std::string* path) {
  std::filesystem::path folder;
  if (csidl == CSIDL_PERSONAL) {
    folder = XdgFolders::userFolder(XdgFolders::UserFolder::Documents);
  } else if (csidl == CSIDL_STARTMENU) {
    std::error_code ec;
    for (const std::filesystem::path& candidate : XdgFolders::applicationFolders()) {
      if (std::filesystem::is_directory(candidate, ec)) {
        folder = candidate;
        break;
      }
    }
  }
  // An unknown csidl also ends here, with the caller's string unchanged.
  if (folder.empty()) return false;
  *path = folder.string();
  return true;
}

std::string GetModulePath() {
  std::error_code ec;
  // A failed read gives an empty path, not an exception.
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace jv
