/*
 * Finds which installed application opens a file and with what command. FindOpenCommand goes from
 * path to MIME type, from the type to a Desktop Entry through the mimeapps.list files, and from
 * the entry to a command line. A step that finds nothing passes an empty result on, so callers
 * test for empty and not for errors.
 */
#include "FileAssociation.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "DesktopEntry.h"
#include "KeyFile.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

// mimeapps.list files in the order they are read: the user's configuration, the system's,
// then those beside the application folders.
std::vector<fs::path> MimeAppsLists() {
  std::vector<fs::path> lists{XdgFolders::configHome() / "mimeapps.list"};
  const char* configDirs = std::getenv("XDG_CONFIG_DIRS");
  // An empty variable is treated like an unset one.
  std::stringstream dirs(configDirs && *configDirs ? configDirs : "/etc/xdg");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty()) lists.push_back(fs::path(dir) / "mimeapps.list");
  }
  for (const fs::path& folder : XdgFolders::applicationFolders()) {
    lists.push_back(folder / "mimeapps.list");
  }
  return lists;
}

fs::path FindApplicationEntry(const std::string& desktopId) {
  // Folder order decides: an entry in an earlier folder hides one with the same id in a later
  // folder.
  for (const fs::path& folder : XdgFolders::applicationFolders()) {
    std::error_code ec;
    if (fs::is_regular_file(folder / desktopId, ec)) return folder / desktopId;
  }
  return {};
}

std::string DefaultFor(const std::vector<fs::path>& lists, const std::string& mimeType) {
  for (const fs::path& list : lists) {
    const std::optional<KeyFile> file = KeyFile::load(list);
    if (!file) continue;
    const std::optional<std::string> ids = file->value("Default Applications", mimeType);
    if (!ids) continue;
    std::stringstream entries(*ids);
    // Ids are tried in order and those with no entry file are passed over. With
    // "a.desktop;b.desktop;" and just b installed, b is chosen; if neither is, the search goes on
    // in the next list.
    for (std::string id; std::getline(entries, id, ';');) {
      const fs::path entry = id.empty() ? fs::path() : FindApplicationEntry(id);
      if (!entry.empty()) return entry.string();
    }
  }
  return {};
}

}  // namespace

std::string FindDefaultApplication(const std::string& mimeType) {
  const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromStdString(mimeType));
  // The requested type comes first and its ancestors follow, so a text/x-csrc file can fall back
  // to a text/plain application.
  std::vector<std::string> names{mimeType};
  if (type.isValid()) {
    for (const QString& parent : type.allAncestors()) names.push_back(parent.toStdString());
  }
  const std::vector<fs::path> lists = MimeAppsLists();
  // All lists are searched for one type before the next is tried, so a system default for the
  // exact type wins over a user default for a parent type.
  for (const std::string& name : names) {
    std::string entry = DefaultFor(lists, name);
    if (!entry.empty()) return entry;
  }
  return {};
}

std::string GetFileMimeType(const std::string& path) {
  return QMimeDatabase().mimeTypeForFile(QString::fromStdString(path)).name().toStdString();
}

std::vector<std::string> GetFileTypeIconNames(const std::string& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
  // The specific icon name comes before the generic one, for callers that try them in order.
  return {type.iconName().toStdString(), type.genericIconName().toStdString()};
}

std::vector<std::string> FindOpenCommand(const std::string& path) {
  const std::string entryFile = FindDefaultApplication(GetFileMimeType(path));
  if (entryFile.empty()) return {};
  const std::optional<DesktopEntry> entry = DesktopEntry::load(entryFile);
  if (!entry) return {};
  return entry->command({path}).value_or(std::vector<std::string>{});
}

}  // namespace jv
