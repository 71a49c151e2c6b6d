/*
 * Removes folder trees, clears the read-only state of files and offers the small path helpers that
 * the converters share. Tree removal checks the path, then lets a visitor act on each entry of the
 * walk through replaceable system calls, and finally looks at the disk to decide whether it
 * succeeded. Failures are passed to the reporter or ignored, and the removal carries on with the
 * remaining entries.
 */
#include "FileFunctions.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "AsciiCase.h"
#include "FolderTree.h"
#include "ScopedFd.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

// The size test keeps "/" from becoming an empty path.
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// `TFileFunctions`' removal: every file goes that can, then every folder from the deepest up;
// each folder that stays is reported and the walk goes on.
class TreeRemoval : public FolderTreeVisitor {
 public:
  TreeRemoval(const Reporter& report, TreeCalls& calls) : report_(report), calls_(calls) {}

  bool Enter(int parent, const char* name, const std::string& path, mode_t mode) override {
    // Without full owner access the folder's entries could not be listed or deleted. A failure is
    // reported, but the walk still goes in and deletes what it can.
    if ((mode & S_IRWXU) != S_IRWXU && calls_.MakeWritable(parent, name, mode | S_IRWXU) != 0) {
      report_("Failed to set attribute \r" + path);
    }
    return true;
  }
  bool File(int folder, const char* name, const std::string&) override {
    // On Linux, deleting a file takes write access to its folder and not to the file, so a
    // read-only file needs no change of its own mode.
    calls_.Remove(folder, name, 0);  // a file that stays keeps its folder
    return true;
  }
  bool Leave(int parent, const char* name, const std::string& path, bool) override {
    // A folder that still holds something fails here, and so do the folders above it: one file
    // that stays in /a/b is reported for /a/b and then for /a.
    if (calls_.Remove(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
      report_("Error removing directory " + path);
    }
    return true;
  }

 private:
  const Reporter& report_;
  TreeCalls& calls_;
};

}  // namespace

int TreeCalls::Remove(int folderFd, const char* name, int flags) {
  return ::unlinkat(folderFd, name, flags);
}

int TreeCalls::MakeWritable(int folderFd, const char* name, unsigned mode) {
  return ::fchmodat(folderFd, name, mode, 0);
}

bool RemoveDirectoryTree(const std::string& folder, const Reporter& report) {
  TreeCalls calls;
  return RemoveDirectoryTree(folder, report, calls);
}

bool RemoveDirectoryTree(const std::string& folder, const Reporter& report, TreeCalls& calls) {
  const std::string path = WithoutFinalSlash(folder);
  if (path.empty() || path[0] != '/' || path == "/") return false;
  std::error_code ec;
  // This compares the folders themselves and not their spelling, so the home folder is also
  // recognised through a link or a path with "..". A missing path gives false and is dealt with by
  // the next test.
  if (fs::equivalent(path, XdgFolders::home(), ec)) return false;
  const fs::path given(path);
  struct stat info;
  // A missing folder counts as success, since it is already gone; any other error is a failure.
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  // lstat describes a link and not its target, so a link to a folder is refused here.
  if (!S_ISDIR(info.st_mode)) return false;
  ScopedFd parent(::open(given.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent) return false;
  TreeRemoval removal(report, calls);
  WalkFolderTree(parent.get(), given.filename().c_str(), path, removal);
  // The result comes from the disk and not from the visitor, which does not keep count of
  // failures.
  return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// If several entries differ only in case, the first one listed wins, so a caller that prefers an
// exact match must test for it first, as MakeShortPath does. A folder that cannot be opened gives
// the name back unchanged.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
  std::string found = name;
  if (DIR* listing = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(listing)) {
      if (asciiUpper(entry->d_name) == asciiUpper(name)) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(listing);
  }
  return found;
}

bool IsDirectoryEmpty(const std::string& folder) {
  DIR* listing = ::opendir(WithoutFinalSlash(folder).c_str());
  // A missing or unreadable folder counts as not empty.
  if (listing == nullptr) return false;
  bool empty = true;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(listing);
  return empty;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

void SyncFolder(const std::string& folder) {
  ScopedFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Syncing a folder covers the names added, moved or removed in it, not the contents of its
  // files. Failures are ignored.
  if (fd) ::fsync(fd.get());
}

std::string FromWindowsPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

void ClearFileAttributes(const std::string& pattern, unsigned bits, const Reporter& report) {
  const size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if ((bits & kReadOnly) == 0) return;  // hidden and system have no counterpart
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (::fnmatch(namePattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
    const std::string full = folder + entry->d_name;
    struct stat info;
    // Links are skipped because chmod would follow them and change the target. This test also
    // drops "." and "..", which the pattern "*" matches.
    if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // Only files without the owner's write permission are touched, and the other bits stay: mode
    // 0444 becomes 0644.
    if ((info.st_mode & S_IWUSR) == 0 && ::chmod(full.c_str(), info.st_mode | S_IWUSR) != 0) {
      report("File Set Attr failed with\r" + full);
      break;
    }
  }
  ::closedir(listing);
}

}  // namespace jv::maint
