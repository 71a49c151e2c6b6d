#include "FileFunctions.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "AsciiCase.h"
#include "ScopedFd.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Removes the folder `name` of the open folder `parent` after everything in it.
void RemoveTreeAt(int parent, const std::string& name, const std::string& path,
                  const Reporter& report, TreeCalls& calls) {
  struct stat info;
  if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  if ((info.st_mode & S_IRWXU) != S_IRWXU &&
      calls.MakeWritable(parent, name.c_str(), info.st_mode | S_IRWXU) != 0) {
    report("Failed to set attribute \r" + path);
  }
  ScopedFd opened(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (opened) {
    DIR* listing = ::fdopendir(opened.get());
    if (listing != nullptr) {
      const int folder = opened.release();  // closed with the listing
      while (const dirent* entry = ::readdir(listing)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        struct stat entryInfo;
        if (::fstatat(folder, entry->d_name, &entryInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(entryInfo.st_mode)) {
          RemoveTreeAt(folder, entryName, path + "/" + entryName, report, calls);
        } else {
          calls.Remove(folder, entry->d_name, 0);  // a file that stays keeps its folder
        }
      }
      ::closedir(listing);
    }
  }
  if (calls.Remove(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
    report("Error removing directory " + path);
  }
}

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
  if (fs::equivalent(path, XdgFolders::home(), ec)) return false;
  const fs::path given(path);
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return false;
  ScopedFd parent(::open(given.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent) return false;
  RemoveTreeAt(parent.get(), given.filename().string(), path, report, calls);
  return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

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
    if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if ((info.st_mode & S_IWUSR) == 0 && ::chmod(full.c_str(), info.st_mode | S_IWUSR) != 0) {
      report("File Set Attr failed with\r" + full);
      break;
    }
  }
  ::closedir(listing);
}

}  // namespace jv::maint
