#include "FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "DataRoot.h"
#include "MessageReport.h"
#include "ScopedFd.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

fs::path WithoutFinalSlash(fs::path path) {
  while (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
  return path;
}

bool IsStrictlyInside(const fs::path& path, const fs::path& folder) {
  const auto [folderEnd, pathRest] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end() && pathRest != path.end();
}

// Deletes the folder `name` of the open folder `parent`; `path` names it in messages.
bool DeleteTreeAt(int parent, const char* name, const std::string& path) {
  struct stat info;
  if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return false;
  // The owner must be able to list the folder and delete its entries.
  if ((info.st_mode & S_IRWXU) != S_IRWXU) ::fchmodat(parent, name, info.st_mode | S_IRWXU, 0);
  ScopedFd opened(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened) return false;
  DIR* listing = ::fdopendir(opened.get());
  if (listing == nullptr) return false;
  const int folder = opened.release();  // closed with the listing
  bool deleted = true;
  while (deleted) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      deleted = errno == 0;
      break;
    }
    const std::string entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    const std::string entryPath = path + "/" + entryName;
    struct stat entryInfo;
    if (::fstatat(folder, entry->d_name, &entryInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(entryInfo.st_mode)) {
      deleted = DeleteTreeAt(folder, entry->d_name, entryPath);
    } else if (::unlinkat(folder, entry->d_name, 0) != 0 && errno != ENOENT) {
      ReportMessage("Unable to delete file " + entryPath + "!");
      deleted = false;
    }
  }
  ::closedir(listing);
  return deleted && (::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

}  // namespace

bool DeleteFolderTree(const std::string& folder) {
  const fs::path given = WithoutFinalSlash(fs::absolute(folder));
  const fs::path name = given.filename();
  if (name.empty() || name == "." || name == "..") return false;
  std::error_code parentError, rootError;
  // Links above the folder are followed to find where it lies; the folder itself is not.
  const fs::path parent = fs::weakly_canonical(given.parent_path(), parentError);
  const fs::path root = WithoutFinalSlash(fs::weakly_canonical(dataRoot(), rootError));
  if (parentError || rootError || !IsStrictlyInside(parent / name, root)) return false;
  ScopedFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parentFd) return errno == ENOENT;
  return DeleteTreeAt(parentFd.get(), name.c_str(), (parent / name).string());
}

}  // namespace jv
