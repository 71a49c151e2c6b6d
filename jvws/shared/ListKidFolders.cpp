#include "ListKidFolders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "DeskStrings.h"

namespace jv {

std::vector<std::string> ListKidFolders(const std::string& childrenFolder) {
  const std::string guest = DeskString(IDS_GUEST_NAME);
  const std::string baseList = DeskString(IDS_BASE_LIST_FOLDER);
  const std::string database = DeskString(IDS_DATABASE_NAME);
  std::vector<std::string> names;
  bool guestFound = false;
  if (DIR* dir = ::opendir(childrenFolder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name == baseList || name == database) continue;
      struct stat info;
      if (::stat((childrenFolder + name).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
      if (name == guest) {
        guestFound = true;
      } else {
        names.push_back(name);
      }
    }
    ::closedir(dir);
  }
  // The system takes them as the file system lists them; this one lists them in no set order.
  std::sort(names.begin(), names.end());
  if (guestFound) names.insert(names.begin(), guest);
  return names;
}

}  // namespace jv
