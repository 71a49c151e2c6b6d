/*
 * Reads and writes the uninstall log and carries out what it lists. RunUninstallLog takes the
 * whole log into memory before it deletes anything, then goes through files, registry keys and
 * folders, and removes the log last. Single failures do not stop it.
 */
#include "UninstallLog.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "RegistryStore.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

// Judges the text of the path alone, part by part: "a..b" passes, "x/../y" does not. Absolute
// paths must be refused because joining one to the base yields just that path.
bool StaysInside(const fs::path& relative) {
  if (relative.empty() || relative.is_absolute()) return false;
  return std::none_of(relative.begin(), relative.end(),
                      [](const fs::path& part) { return part == ".."; });
}

}  // namespace

UninstallLog UninstallLog::Parse(const std::string& text) {
  UninstallLog log;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline cuts at the line feed only, so a CR LF log would leave a carriage return on each
    // name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("File ")) log.files.push_back(line.substr(5));
    if (line.starts_with("Key ")) log.keys.push_back(line.substr(4));
  }
  return log;
}

std::string UninstallLog::Text() const {
  std::string text = "# Joyvale uninstall log\n";
  for (const std::string& file : files) text += "File " + file + "\n";
  for (const std::string& key : keys) text += "Key " + key + "\n";
  return text;
}

bool RunUninstallLog(const std::string& logFile) {
  std::ifstream in(logFile, std::ios::binary);
  if (!in) return false;
  const UninstallLog log =
      UninstallLog::Parse(std::string((std::istreambuf_iterator<char>(in)), {}));
  const fs::path base = fs::path(logFile).parent_path();
  std::set<fs::path> folders;
  for (const std::string& file : log.files) {
    const fs::path relative(file);
    if (!StaysInside(relative)) continue;
    ::unlink((base / relative).c_str());
    // "JVC/help/a.txt" adds "JVC/help" and "JVC", then ends at the empty parent, so the base is
    // not collected. An absolute path would never become empty.
    for (fs::path folder = relative.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      folders.insert(folder);
    }
  }
  RegistryStore& store = RegistryStore::forDataRoot();
  for (const std::string& key : log.keys) {
    const size_t slash = key.find('\\');
    const std::string hive = key.substr(0, slash);
    if (slash == std::string::npos || (hive != "HKLM" && hive != "HKCU")) continue;
    store.deleteTree(hive == "HKLM" ? Hive::LocalMachine : Hive::CurrentUser,
                     key.substr(slash + 1));
  }
  // The deepest first: a folder is empty only once its sub-folders are gone.
  std::vector<fs::path> ordered(folders.begin(), folders.end());
  std::sort(ordered.begin(), ordered.end(), [](const fs::path& a, const fs::path& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  // rmdir refuses a folder that still holds something, which keeps files the log does not list.
  for (const fs::path& folder : ordered) ::rmdir((base / folder).c_str());
  ::unlink(logFile.c_str());
  return true;
}

}  // namespace jv::maint
