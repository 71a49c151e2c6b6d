/*
 * Derives one path from the entry's name and uses it both to save the command as a Desktop Entry
 * and to delete it again.
 */
#include "AutostartEntry.h"

#include <system_error>

#include "DesktopEntry.h"
#include "XdgFolders.h"

namespace jv {

std::filesystem::path AutostartEntry::File() const {
  return XdgFolders::configHome() / "autostart" / (name_ + ".desktop");
}

bool AutostartEntry::Write(const std::vector<std::string>& command) const {
  const std::filesystem::path file = File();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  DesktopEntry entry;
  entry.setName(name_);
  entry.setCommand(command);
  return entry.save(file);
}

bool AutostartEntry::Remove() const {
  std::error_code ec;
  // Removing a missing file sets no error, so an entry that never existed also counts as gone.
  std::filesystem::remove(File(), ec);
  return !ec;
}

}  // namespace jv
