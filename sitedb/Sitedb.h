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

// A search through the sites (SitedbFindFirst); -1 means none.
typedef int32_t SitedbFindHandle;
#define SITEDB_INVALID_FIND_HANDLE ((SitedbFindHandle)-1)

// An open user file (SitedbOpenUser); 0 means failure.
typedef uint32_t SitedbUserHandle;

// Special values of the active user.
#define SITEDB_USER_NO_FILTERING 65534u
#define SITEDB_USER_NONE 65535u

// What SitedbEnumSites tells of each record.
typedef struct SiteInfo {
  SitedbHandle database;
  uint32_t recordId;
  uint32_t indexKey;  // the index key of its host
  uint32_t kind;      // SiteKind
} SiteInfo;

enum SiteKind {
  SITEDB_KIND_SITE_RECORD = 0,  // a site below a host
  SITEDB_KIND_HOST_SITE = 1,    // a host record that is a site itself
  SITEDB_KIND_PLACEHOLDER = 3,  // a host record that only holds sites below it
};

// FALSE (0) stops the enumeration.
typedef int (*SiteEnumCallback)(const SiteInfo* info, const SiteData* data, void* context);

// Sites. Record ids are offsets in the record file, never 0; an id given by a caller must
// name a record in use. URLs are compared normalised: escapes decoded, scheme and host
// lower-cased, the scheme's default port cut; the rest keeps its case.

// Adds a site with `data` (null: access code 1, level 0, forms and Java blocked): 0 added;
// 1 already there; 2 scheme not stored; 4, 7, 10 the URL text cannot be stored; 7 a record
// cannot be read or written; 9 bad handle; 13 not a URL with scheme and host. `recordId`
// gets the new record (for 1, the host record of a root URL already there).
SITEDB_API int SitedbAddSite(SitedbHandle database, const char* url, const SiteData* data,
                             uint32_t* recordId);
// 0 found (a root URL finds its host record even as a placeholder, access code 0); 2; 4 not
// found; 7; 9; 13. The outs are written only with 0.
SITEDB_API int SitedbFindSite(SitedbHandle database, const char* url, uint32_t* recordId,
                              SiteData* data);
// 0 deleted; 2; 3 record id 0; 4 no site there; 7; 9; 13. A root site with sites below it
// stays as a placeholder. The record is taken off every user file that lists it.
SITEDB_API int SitedbDeleteSite(SitedbHandle database, uint32_t recordId);
// 0; 3 no `data`; 7 the id names no record; 9; 11 the record is free.
SITEDB_API int SitedbGetSiteData(SitedbHandle database, uint32_t recordId, SiteData* data);
// 0; 3 no `data`; 7; 9; 11. A site record keeps the directory level its URL reaches.
SITEDB_API int SitedbSetSiteData(SitedbHandle database, uint32_t recordId, const SiteData* data);
// The stored URL's length + 1; 0 for a bad handle or an unreadable record or text.
SITEDB_API uint32_t SitedbGetSiteUrlLength(SitedbHandle database, uint32_t recordId);
// The length copied; -1 when cut to size - 1 characters and a zero; 0 on failure.
SITEDB_API int SitedbGetSiteUrl(SitedbHandle database, uint32_t recordId, char* buffer,
                                uint32_t size);
// The sites newest first, placeholders passed over. -1 when there is none.
SITEDB_API SitedbFindHandle SitedbFindFirst(SitedbHandle database, SiteData* data,
                                            uint32_t* recordId);
// 0; 3 bad search handle; 4 no more sites; 7; 11 a record freed meanwhile was met.
SITEDB_API int SitedbFindNext(SitedbFindHandle search, SiteData* data, uint32_t* recordId);
SITEDB_API void SitedbFindClose(SitedbFindHandle search);
// Every host record and site record in index order: 0; 3 no callback; 9.
SITEDB_API int SitedbEnumSites(SitedbHandle database, SiteEnumCallback callback, void* context);
// The records in use, host and site records alike.
SITEDB_API uint32_t SitedbGetSiteCount(SitedbHandle database);
// 0 in use; 4 on neither list; 9; 11 free.
SITEDB_API int SitedbVerifySite(SitedbHandle database, uint32_t recordId);

// Whether a site covers `url` and the user (0: none) may visit it: TRUE (1) with the
// covering site's data in `data`, which a FALSE (0) answer leaves alone. Flags bit 0: a
// page-only site covers the pages of its own directory. A user file that cannot be read
// refuses every site.
SITEDB_API int SitedbIsAllowed(SitedbHandle database, SitedbUserHandle user, const char* url,
                               SiteData* data, uint32_t flags);
// Whether some site of the URL's scheme and host (port included) is one the user (0: none)
// may visit at its own URL: TRUE (1) or FALSE (0). Only that host's records are read.
SITEDB_API int SitedbIsHostAllowed(SitedbHandle database, SitedbUserHandle user, const char* url);
// TRUE (1) while the user file of an open user handle reads; FALSE for a file that no longer
// does (every lookup with the handle then refuses every site) and for a handle not open.
SITEDB_API int SitedbIsUserReadable(SitedbUserHandle user);

// As SitedbIsAllowed; `wholeDirectory` (when not null) gets TRUE when the answer holds for
// every URL of the same lookup directory (SitedbLookupDirectory), so that a caller may keep it
// for the other links of a page into that directory.
SITEDB_API int SitedbIsAllowedInDirectory(SitedbHandle database, SitedbUserHandle user,
                                          const char* url, SiteData* data, uint32_t flags,
                                          int* wholeDirectory);
// The lookup directory of `url`: the URL as the lookup reads it (escapes decoded, scheme and
// host lower-cased, default port and dot segments removed), cut after the last '/' of its path.
// Its length + 1, copied into `key` only when `size` holds that many bytes; 0 when the lookup
// refuses the URL or it has no stored scheme or no host.
SITEDB_API uint32_t SitedbLookupDirectory(const char* url, char* key, uint32_t size);

// The calling thread's read hold for a batch of lookups: the lookups between the two calls take
// no lock of their own. Pairs nest. While it is held every writer of every process waits, so
// it is held only for work that does not wait (never across a read from the network), and the
// thread writes nothing through the database meanwhile.
SITEDB_API void SitedbBeginRead(void);
SITEDB_API void SitedbEndRead(void);

// Users: ids 0 to 65532; each has a user file of the sites it may not visit.

// 0; 1 the new id's user file existed and is kept; 3 no `id`; 4; 5; 7; 8 table full; 9.
SITEDB_API int SitedbCreateUser(SitedbHandle database, uint32_t* id);
// 0; 4 not in use; 5 (the id is freed all the same when only its file stays); 7; 9.
SITEDB_API int SitedbDeleteUser(SitedbHandle database, uint32_t id);
// 0; 4; 5; 7; 9. The id is stored as given (65534 no filtering, 65535 none).
SITEDB_API int SitedbSetActiveUser(SitedbHandle database, uint32_t id);
// The active user; 65535 when it cannot be read.
SITEDB_API uint32_t SitedbGetActiveUser(SitedbHandle database);
// `allow` 0 forbids the site to the user, any other value allows it: 0; 4 the record id
// names no record in use; 5 the user file does not open; 7; 9.
SITEDB_API int SitedbAllowSiteForUser(SitedbHandle database, uint32_t id, uint32_t recordId,
                                      int allow);
// 0 with `allowed` FALSE when the user's file lists the record; 3; 4; 5; 7; 9.
SITEDB_API int SitedbIsSiteAllowedForUser(SitedbHandle database, uint32_t id, uint32_t recordId,
                                          int* allowed);
// The user's file opened for SitedbIsAllowed; 0 on failure.
SITEDB_API SitedbUserHandle SitedbOpenUser(SitedbHandle database, uint32_t id);
// Closes the user file; returns `user`.
SITEDB_API SitedbUserHandle SitedbCloseUser(SitedbHandle database, SitedbUserHandle user);
// The ids in use in slot order, in an array to give to SitedbFreeUserList (none when there
// are no users): 0; 3 no `count`; 4; 5; 7; 9.
SITEDB_API int SitedbGetUserList(SitedbHandle database, uint32_t** ids, uint32_t* count);
SITEDB_API void SitedbFreeUserList(uint32_t* ids);

#ifdef __cplusplus
}
#endif
