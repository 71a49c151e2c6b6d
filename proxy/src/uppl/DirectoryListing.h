// The framework's directory listing, in the style of the C library's opendir, readdir and
// closedir. Failures set errno: ENOENT for a missing folder, EMFILE when no more can be open,
// ENOMEM, ENAMETOOLONG for a path of no or more than 257 characters, EACCES for the rest.
#pragma once

#include "UpqExport.h"

namespace upq {

struct dirent {
  int d_namlen;
  char d_name[261];
};

struct DIR;

// Opens the folder and reads its first entry at once; null on failure.
UPQ_EXPORT DIR* opendir(const char* path);
// The next entry; null at the end.
UPQ_EXPORT dirent* readdir(DIR* folder);
// Closes the listing and frees it; 0.
UPQ_EXPORT int closedir(DIR* folder);

}  // namespace upq
