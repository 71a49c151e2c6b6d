/*
 * Resolves paths ignoring case, creates and removes folders, and gives files numbered backup
 * names. Removal hands a visitor to the shared tree walk, and the visitor decides by name and
 * depth what stays. Backups rely on calls that fail with EEXIST when a name is taken, so no
 * separate test for a free name is needed. New folders and backup names are followed by a sync of
 * the folder that holds them.
 */
#include "ConverterFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "FolderTree.h"
#include "ScopedFd.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

// The removal's own rules on the tree walk: entries named with a leading '.' stay (and so
// does every folder above one), each file that stays is reported, folders fail silently.
class FolderTreeRemoval : public FolderTreeVisitor {
 public:
  explicit FolderTreeRemoval(const Reporter& report) : report_(report) {}

  bool Enter(int parent, const char* name, const std::string&, mode_t mode) override {
    // The root is exempt (depth_ is 0 there), so a root with a leading '.' is still emptied. A
    // dot-folder directly under the root is entered at depth_ 1, which sets skipDepth_ to 1;
    // everything below it is passed over until Leave brings depth_ back to 1.
    if (skipDepth_ == 0 && depth_ > 0 && name[0] == '.') skipDepth_ = depth_;
    ++depth_;
    // The owner needs full access to a folder to list it and delete its entries. Folders being
    // passed over keep their mode.
    if (skipDepth_ == 0 && (mode & S_IRWXU) != S_IRWXU) {
      ::fchmodat(parent, name, mode | S_IRWXU, 0);
    }
    return true;
  }
  bool File(int folder, const char* name, const std::string& path) override {
    if (skipDepth_ != 0 || name[0] == '.') return true;
    // A file that has already vanished counts as deleted and is not reported.
    if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT) {
      report_("Unable to delete file " + path + "!");
    }
    return true;
  }
  bool Leave(int parent, const char* name, const std::string&, bool) override {
    --depth_;
    if (skipDepth_ == depth_) skipDepth_ = 0;
    // The name is tested again because skipDepth_ has just been cleared for the dot-folder itself;
    // without the test an empty one would be removed.
    if (skipDepth_ == 0 && (depth_ == 0 || name[0] != '.')) {
      ::unlinkat(parent, name, AT_REMOVEDIR);  // one that is not empty stays
    }
    return true;
  }

 private:
  const Reporter& report_;
  int depth_ = 0;
  int skipDepth_ = 0;  // the depth of the dot-folder being passed over, 0 when none
};

// rename(2) that fails with EEXIST where a file is in the way; through a second name where
// the file system cannot rename that way.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  // The test for an existing target and the move are one system call, so a file that appears in
  // between cannot be overwritten. The link() fallback also fails with EEXIST, which BackupFile
  // needs to go on to the next number.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return -1;
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  return ::unlink(from.c_str());
}

}  // namespace

// With /data/Games on disk, "\Data\games\" is first read as "/Data/games/". "Data" is not there as
// spelled and is found as "data", then "games" as "Games", which gives "/data/Games/".
bool MakeShortPath(std::string& path) {
  const std::string given = FromWindowsPath(path);
  if (given.empty() || given[0] != '/') return false;
  const bool finalSeparator = given.back() == '/';
  std::string result = "/";
  size_t start = 1;
  while (start < given.size()) {
    size_t end = given.find('/', start);
    if (end == std::string::npos) end = given.size();
    const std::string piece = given.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    std::string found = piece;
    if (!PathExists(result + piece)) {
      found = FindEntryIgnoringCase(result, piece);
      // The lookup returns the name it was given when nothing matches, so only this second test
      // detects a missing component.
      if (!PathExists(result + found)) return false;
    }
    result += found + "/";
  }
  if (!finalSeparator && result.size() > 1) result.pop_back();
  path = result;
  return true;
}

bool FolderExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool MakeFolder(const std::string& folder) {
  if (FolderExists(folder)) return true;
  if (::mkdir(folder.c_str(), 0777) != 0) return false;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The final '/' had to go first: the parent path of "/a/b/" would be "/a/b", the new folder
  // itself, and not "/a".
  SyncFolder(fs::path(path).parent_path().string());
  return true;
}

void RemoveFolderTree(const std::string& folder, const Reporter& report) {
  std::string path = folder;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  const fs::path given(path);
  // The walk starts from an entry in its parent folder, so a path without a last name, such as
  // "/", is refused.
  if (!given.is_absolute() || !given.has_parent_path() || given.filename().empty()) return;
  ScopedFd parent(::open(given.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent) return;
  FolderTreeRemoval removal(report);
  WalkFolderTree(parent.get(), given.filename().c_str(), path, removal);
}

bool BackupFile(const std::string& path, bool remove) {
  const size_t nameStart = path.rfind('/') + 1;  // npos + 1 == 0
  const size_t dot = path.rfind('.');
  // "/a/kids.ini" gives the base "/a/kids" and the backup "/a/kids.1". In "/a.b/kids" the last dot
  // (2) lies before the name (5), so the whole path is kept and the backup is "/a.b/kids.1".
  const std::string base = dot == std::string::npos || dot < nameStart ? path : path.substr(0, dot);
  const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart);
  for (int n = 1; n <= 999; ++n) {
    const std::string backup = base + "." + std::to_string(n);
    // A repeated call for an unchanged file ends here at its earlier backup instead of using up
    // another number.
    if (!remove && SameFile(path, backup)) return true;
    const int done =
        remove ? MoveWithoutReplacing(path, backup) : ::link(path.c_str(), backup.c_str());
    if (done == 0) {
      SyncFolder(folder);
      return true;
    }
    // Only a taken name leads to the next number; any other error ends the search.
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace jv::maint
