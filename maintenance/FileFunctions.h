// The maintenance programs' file helpers: removing a whole folder tree with every failure
// reported, testing whether a folder is empty, clearing file attributes over a pattern, and
// the small path tests and conversions the converters share.
// Every message goes to the caller's reporter and the work goes on.
#pragma once

#include <functional>
#include <string>

namespace jv::maint {

using Reporter = std::function<void(const std::string& text)>;

// The file-system calls of the tree removal, replaceable so that tests can make them fail
// (the tests run as root, where permissions stop nothing).
class TreeCalls {
 public:
  virtual ~TreeCalls() = default;
  // unlinkat(2): a file or link (flags 0) or an empty folder (AT_REMOVEDIR).
  virtual int Remove(int folderFd, const char* name, int flags);
  // fchmodat(2) on a folder: the owner gets full access.
  virtual int MakeWritable(int folderFd, const char* name, unsigned mode);
};

// `TFileFunctions` of the system: deletes `folder` (a final '/' is dropped) with everything in
// it, without following a link and without changing the current folder: a link inside goes
// as a link, and a `folder` that is itself a link is refused. Files are made writable and
// deleted, failures ignored; then every folder from the deepest up, the root last, where a
// folder whose access cannot be set is reported with "Failed to set attribute \r<path>" and
// one that cannot be removed with "Error removing directory <path>". A missing folder is
// passed by silently; "/", the home folder and relative paths are refused. True when the
// folder is gone.
bool RemoveDirectoryTree(const std::string& folder, const Reporter& report);
bool RemoveDirectoryTree(const std::string& folder, const Reporter& report, TreeCalls& calls);

// The name of the entry of `folder` that is `name` ignoring ASCII case, as the earlier
// edition's file system compared names; `name` itself when there is none.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name);

// True when the folder exists and holds no entry but "." and "..".
bool IsDirectoryEmpty(const std::string& folder);

// Whether anything is at `path`; a link counts, even one that leads nowhere.
bool PathExists(const std::string& path);
// Whether the two paths name one file or folder; false when either is missing.
bool SameFile(const std::string& a, const std::string& b);
// The folder's changed entries reach the disk with the folder.
void SyncFolder(const std::string& folder);
// The earlier editions' paths are Windows paths: '\' read as '/'.
std::string FromWindowsPath(std::string path);

// Attribute bits of the system's files; only read-only has a counterpart here (the owner's
// write permission), hidden and system have none.
enum FileAttribute : unsigned { kReadOnly = 1, kHidden = 2, kSystem = 4 };

// Clears `bits` on every file (not folder) matching `pattern` (a folder, '/', a name with '*'
// and '?' compared ignoring case). A file whose permissions cannot be set is reported with
// "File Set Attr failed with\r<path>" and the walk stops.
void ClearFileAttributes(const std::string& pattern, unsigned bits, const Reporter& report);

}  // namespace jv::maint
