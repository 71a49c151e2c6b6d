/*
 * Searches the application folders, in the order given, for the entry of a window class. A
 * StartupWMClass match returns at once; a file name match is only kept, since a later folder may
 * still hold the better one.
 */
#include "WindowClassEntry.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "AsciiCase.h"
#include "XdgFolders.h"

namespace jv {

namespace fs = std::filesystem;

std::optional<DesktopEntry> FindWindowClassEntry(const std::string& windowClass) {
  if (windowClass.empty()) return std::nullopt;
  std::optional<DesktopEntry> named;
  for (const fs::path& folder : XdgFolders::applicationFolders()) {
    std::error_code ec;
    // With the error code, an unreadable or absent folder ends its own walk instead of throwing.
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
      const fs::path& file = it->path();
      if (file.extension() != ".desktop") continue;
      std::optional<DesktopEntry> entry = DesktopEntry::load(file);
      if (!entry || entry->hidden()) continue;
      if (entry->startupWmClass() == windowClass) return entry;
      if (!named && equalsIgnoringAsciiCase(file.stem().string(), windowClass)) {
        named = std::move(entry);
      }
    }
  }
  return named;
}

}  // namespace jv
