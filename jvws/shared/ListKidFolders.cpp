#include "ListKidFolders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "DeskStrings.h"
#include "FolderTree.h"

namespace jv {
namespace {

// A folder a conversion builds a child in: its name gives no first name.
bool IsUnfinished(const std::string& name) {
  return name.starts_with(DeskString(IDS_NAME_SEPARATOR));
}

// The names of the folders of `folder` (ending in '/'), links to folders too, "." and ".." not.
std::vector<std::string> ListFolders(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      struct stat info;
      if (name == "." || name == ".." || ::stat((folder + name).c_str(), &info) != 0 ||
          !S_ISDIR(info.st_mode)) {
        continue;
      }
      names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

}  // namespace

std::vector<std::string> ListKidFolders(const std::string& childrenFolder) {
  const std::string guest = DeskString(IDS_GUEST_NAME);
  const std::string baseList = DeskString(IDS_BASE_LIST_FOLDER);
  const std::string database = DeskString(IDS_DATABASE_NAME);
  std::vector<std::string> names;
  bool guestFound = false;
  for (const std::string& name : ListFolders(childrenFolder)) {
    if (name == baseList || name == database || IsUnfinished(name)) continue;
    if (name == guest) {
      guestFound = true;
    } else {
      names.push_back(name);
    }
  }
  // The system takes them as the file system lists them; this one lists them in no set order.
  std::sort(names.begin(), names.end());
  if (guestFound) names.insert(names.begin(), guest);
  return names;
}

void ClearUnfinishedKidFolders(const std::string& childrenFolder) {
  for (const std::string& name : ListFolders(childrenFolder)) {
    if (IsUnfinished(name)) DeleteFolderTree(childrenFolder + name);
  }
}

}  // namespace jv
