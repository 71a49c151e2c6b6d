/*
 * Works out the user's freedesktop folders from environment variables, the password database and
 * user-dirs.dirs, with defaults where a variable is unset or unusable. Each call reads its sources
 * afresh and keeps nothing. The data and config folders fall back to places under home(), and
 * userFolder() reads a file in the config folder whose values may start with $HOME.
 */
#include "XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace jv {
namespace {

// An absolute path from the environment; relative ones are ignored, as the freedesktop base
// folder rules ask.
std::filesystem::path absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return value;
}

const char* userFolderKey(XdgFolders::UserFolder folder) {
  using F = XdgFolders::UserFolder;
  switch (folder) {
    case F::Desktop:
      return "XDG_DESKTOP_DIR";
    case F::Documents:
      return "XDG_DOCUMENTS_DIR";
    case F::Download:
      return "XDG_DOWNLOAD_DIR";
    case F::Music:
      return "XDG_MUSIC_DIR";
    case F::Pictures:
      return "XDG_PICTURES_DIR";
    case F::PublicShare:
      return "XDG_PUBLICSHARE_DIR";
    case F::Templates:
      return "XDG_TEMPLATES_DIR";
    case F::Videos:
      return "XDG_VIDEOS_DIR";
  }
  return "";
}

// The value of a user-dirs.dirs line `KEY="value"` with `\` escapes undone, made absolute;
// empty when the line is not that key or its value is neither "$HOME..." nor absolute.
std::filesystem::path userDirsValue(std::string_view line, std::string_view key) {
  // A blank line gives npos, which min() turns into the whole length, as remove_prefix() must not
  // go past the end.
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  if (line.substr(0, key.size()) != key) return {};
  line.remove_prefix(key.size());
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  if (line.substr(0, 2) != "=\"") return {};
  line.remove_prefix(2);
  std::string value;
  for (size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  std::string_view text = value;
  // "$HOME/Music" gives home() / "Music", and "$HOMES" is refused. Six characters go, slash
  // included, because joining an absolute path would discard home().
  if (text.substr(0, 5) == "$HOME" && (text.size() == 5 || text[5] == '/')) {
    return XdgFolders::home() / std::string(text.substr(std::min<size_t>(6, text.size())));
  }
  if (!text.empty() && text.front() == '/') return value;
  return {};
}

}  // namespace

std::filesystem::path XdgFolders::home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit.
  std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    // pw_dir points into buffer, so it is copied into the returned path before buffer goes.
    return found->pw_dir;
  }
  return "/";
}

std::filesystem::path XdgFolders::dataHome() {
  std::filesystem::path set = absoluteVariable("XDG_DATA_HOME");
  return set.empty() ? home() / ".local/share" : set;
}

std::filesystem::path XdgFolders::configHome() {
  std::filesystem::path set = absoluteVariable("XDG_CONFIG_HOME");
  return set.empty() ? home() / ".config" : set;
}

std::vector<std::filesystem::path> XdgFolders::dataDirs() {
  const char* set = std::getenv("XDG_DATA_DIRS");
  std::string_view dirs = (set && *set) ? set : "/usr/local/share:/usr/share";
  std::vector<std::filesystem::path> result;
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    // "/a::b:/c" gives /a and /c, as empty and relative entries are skipped.
    if (!dir.empty() && dir.front() == '/') result.emplace_back(dir);
  }
  return result;
}

std::vector<std::filesystem::path> XdgFolders::applicationFolders() {
  // The user's own folder comes first, so a search in order meets it before the system's.
  std::vector<std::filesystem::path> folders{dataHome() / "applications"};
  for (const std::filesystem::path& dir : dataDirs()) folders.push_back(dir / "applications");
  return folders;
}

std::filesystem::path XdgFolders::userFolder(UserFolder folder) {
  std::ifstream dirs(configHome() / "user-dirs.dirs");
  std::filesystem::path found;
  std::string line;
  // As the shell that these lines are written for, the last assignment counts.
  while (std::getline(dirs, line)) {
    std::filesystem::path value = userDirsValue(line, userFolderKey(folder));
    // A line that gives no usable value leaves an earlier one standing.
    if (!value.empty()) found = value;
  }
  if (found.empty() && folder == UserFolder::Desktop) return home() / "Desktop";
  found = found.lexically_normal();
  // "/data/Music/" has no file name, so its parent, "/data/Music", drops the slash. "/" has no
  // relative part and stays, as does an empty path.
  if (!found.has_filename() && found.has_relative_path()) found = found.parent_path();
  return found;
}

}  // namespace jv
