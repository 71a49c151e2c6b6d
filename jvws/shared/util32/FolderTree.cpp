/*
 * Deletes a folder tree below the data root by a depth-first walk over open folder descriptors.
 * DeleteFolderTree finds where the folder really lies, checks that place against the root and
 * hands the open parent to WalkFolderTree. The walk reports to a visitor, here TreeDeletion, which
 * unlinks files as they are met and a folder once its entries are gone. A false answer passes up
 * through every level and ends the walk.
 */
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

// A final '/' gives a path an empty last part, which would spoil both filename() and the
// comparison by parts. The has_relative_path test ends the loop at "/", which is its own parent.
fs::path WithoutFinalSlash(fs::path path) {
  while (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
  return path;
}

bool IsStrictlyInside(const fs::path& path, const fs::path& folder) {
  // Whole parts are compared, not characters: for the root "/data", "/database/x" is outside. The
  // root itself leaves no rest and is refused too.
  const auto [folderEnd, pathRest] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end() && pathRest != path.end();
}

// Deletes every entry, stopping at the first file that stays.
class TreeDeletion : public FolderTreeVisitor {
 public:
  bool Enter(int parent, const char* name, const std::string&, mode_t mode) override {
    // The owner must be able to list the folder and delete its entries.
    if ((mode & S_IRWXU) != S_IRWXU) ::fchmodat(parent, name, mode | S_IRWXU, 0);
    return true;
  }
  bool File(int folder, const char* name, const std::string& path) override {
    // A file that has already vanished counts as deleted.
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT) return true;
    ReportMessage("Unable to delete file " + path + "!");
    return false;
  }
  bool Leave(int parent, const char* name, const std::string&, bool listed) override {
    return listed && (::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
  }
};

}  // namespace

bool WalkFolderTree(int parent, const char* name, const std::string& path,
                    FolderTreeVisitor& visitor) {
  struct stat info;
  if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode) || !visitor.Enter(parent, name, path, info.st_mode)) return false;
  bool listed = false, going = true;
  // O_NOFOLLOW makes the open fail if a link has taken the folder's place since the check above.
  ScopedFd opened(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  DIR* listing = opened ? ::fdopendir(opened.get()) : nullptr;
  if (listing != nullptr) {
    const int folder = opened.release();  // closed with the listing
    while (going) {
      // readdir returns null both at the end and on an error, and visitor calls may have left
      // errno set, so it is cleared before each read.
      errno = 0;
      const dirent* entry = ::readdir(listing);
      if (entry == nullptr) {
        listed = errno == 0;
        break;
      }
      const std::string entryName = entry->d_name;
      if (entryName == "." || entryName == "..") continue;
      const std::string entryPath = path + "/" + entryName;
      struct stat entryInfo;
      if (::fstatat(folder, entry->d_name, &entryInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISDIR(entryInfo.st_mode)) {
        going = WalkFolderTree(folder, entry->d_name, entryPath, visitor);
      } else {
        going = visitor.File(folder, entry->d_name, entryPath);
      }
    }
    ::closedir(listing);
  }
  // Leave is called even after a stop, so it pairs with every accepted Enter; the last test keeps
  // the stop whatever Leave answers.
  return visitor.Leave(parent, name, path, listed && going) && going;
}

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
  // Without its parent the folder cannot exist, which counts as deleted.
  if (!parentFd) return errno == ENOENT;
  TreeDeletion deletion;
  return WalkFolderTree(parentFd.get(), name.c_str(), (parent / name).string(), deletion);
}

}  // namespace jv
