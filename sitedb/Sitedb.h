// The site database: the web sites the adults allow, the database users with the sites each
// may not visit, and the active user. The desk writes it; the filter plug-in of the proxy
// host reads it; both load this library in their own process and every site and user
// operation runs under one readers/writer lock shared across processes.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SITEDB_API __attribute__((visibility("default")))

// A database handle: an id of the library's handle table, never 0; -1 means failure.
typedef int32_t SitedbHandle;
#define SITEDB_INVALID_HANDLE ((SitedbHandle)-1)

// Result codes of the functions that return a code.
enum SitedbResult {
  SITEDB_DONE = 0,
  SITEDB_ALREADY_THERE = 1,
  SITEDB_SCHEME_NOT_STORED = 2,
  SITEDB_BAD_ARGUMENT = 3,  // a required argument is missing or a path is not acceptable
  SITEDB_NOT_FOUND = 4,     // also: folder not readable, text not storable
  SITEDB_USER_FILE_FAILED = 5,
  SITEDB_USER_NAME_FAILED = 6,
  SITEDB_IO_FAILED = 7,
  SITEDB_FULL = 8,  // user table full, or out of memory
  SITEDB_BAD_HANDLE = 9,
  SITEDB_STRINGS_DAMAGED = 10,  // the string file's free list is broken: rebuild
  SITEDB_RECORD_FREED = 11,
  SITEDB_NOT_A_URL = 13,
};

// The settings of one site (12 bytes in the record file).
typedef struct SiteData {
  int32_t accessCode;  // 0 no site, 1 directory and below, 2 directory only, 3 this page
  int32_t urlLevel;    // with access code 1: directories above the page's own
  uint8_t formsBlocked;
  uint8_t scriptsBlocked;
  uint8_t javaBlocked;
  uint8_t spare;
} SiteData;

// Database files of `name` in the database folder; -1 on failure. Creation refuses to
// overwrite any existing file and removes what it made when it fails.
SITEDB_API SitedbHandle SitedbCreateDatabase(const char* name);
SITEDB_API SitedbHandle SitedbOpenDatabase(const char* name);
// An invalid handle is ignored.
SITEDB_API void SitedbCloseDatabase(SitedbHandle database);
// Removes the database's files and user files: 0, 3 for an unacceptable name, 4 when the
// folder cannot be read. Files that cannot be removed are not reported.
SITEDB_API int SitedbDeleteDatabase(const char* name);

// The database folder, kept in the settings store: an absolute path inside the data root,
// without a trailing '/' (the data root itself is accepted). 0, 3 refused, 4 not written.
SITEDB_API int SitedbSetDatabasePath(const char* folder);
// Copies the folder into `buffer` (at least 261 bytes), ending it with '/' when
// `withSeparator` is set: 0, or 4 when it cannot be read.
SITEDB_API int SitedbGetDatabasePath(char* buffer, uint8_t withSeparator);

#ifdef __cplusplus
}
#endif
