/*
 * Wraps the platform's directory calls in a listing that is one entry ahead at the start:
 * opendir() fetches the first entry, and the first readdir() hands it out before later calls read
 * on. Entries are copied into a buffer inside the listing, so a returned entry holds until the
 * next readdir() or closedir() of that listing.
 */
#include "DirectoryListing.h"

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace upq {

struct DIR {
  ::DIR* handle;
  // True while found still holds the entry that opendir() read and no readdir() has returned.
  bool first;
  ::dirent* found;
  dirent entry;
};

namespace {

constexpr size_t kMaxPath = 257;

// The errno for a failed search, as the framework's callers know the causes.
int searchError(int error, const char* call) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ENOENT;
    case EMFILE:
    case ENFILE:
      return EMFILE;
    case ENOMEM:
      return ENOMEM;
    default:
      std::printf("Got rc=%d from %s()\n", error, call);
      return EACCES;
  }
}

}  // namespace

DIR* opendir(const char* path) {
  size_t length = path ? std::strlen(path) : 0;
  if (length < 1 || length > kMaxPath) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  ::DIR* handle = ::opendir(path);
  if (!handle) {
    errno = searchError(errno, "FindFirstFile");
    return nullptr;
  }
  // A null from readdir means the end or an error, and only errno tells which, so it is cleared
  // first.
  errno = 0;
  ::dirent* found = ::readdir(handle);
  if (!found) {
    // Kept in a local because closing the handle may change errno. No entry and no error counts as
    // ENOENT.
    int error = errno ? searchError(errno, "FindFirstFile") : ENOENT;
    ::closedir(handle);
    errno = error;
    return nullptr;
  }
  return new DIR{handle, true, found, {}};
}

dirent* readdir(DIR* folder) {
  if (!folder->first) {
    errno = 0;
    folder->found = ::readdir(folder->handle);
    if (!folder->found) {
      if (errno) errno = searchError(errno, "FindNextFile");
      return nullptr;
    }
  }
  folder->first = false;
  size_t length = std::strlen(folder->found->d_name);
  // Longer names are cut: d_name has 261 bytes, so 260 characters and the NUL fit.
  if (length >= sizeof folder->entry.d_name) length = sizeof folder->entry.d_name - 1;
  std::memcpy(folder->entry.d_name, folder->found->d_name, length);
  folder->entry.d_name[length] = '\0';
  folder->entry.d_namlen = static_cast<int>(length);
  return &folder->entry;
}

int closedir(DIR* folder) {
  ::closedir(folder->handle);
  delete folder;
  return 0;
}

}  // namespace upq
