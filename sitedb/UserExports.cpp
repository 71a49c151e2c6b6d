// The exported functions of the database users and their forbidden sites.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DatabaseLock.h"
#include "DatabaseUsers.h"
#include "ExportGuard.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

using sitedb::DatabaseLock;
using sitedb::DatabaseUsers;
using sitedb::guarded;
using sitedb::SiteDatabase;

namespace {

// Runs `body` with the users of an open database; 9 for a bad handle.
template <typename Body>
int withUsers(SitedbHandle database, Body&& body) {
  // The constants are made int because a lambda's returns must deduce to one type. SITEDB_FULL is
  // the answer when memory runs out.
  return guarded(int{SITEDB_FULL}, [&] {
    // Holding the shared pointer keeps the database object alive until `body` returns, even if the
    // handle is closed meanwhile.
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return int{SITEDB_BAD_HANDLE};
    DatabaseUsers users(*opened);
    return body(users);
  });
}

}  // namespace

extern "C" {

int SitedbCreateUser(SitedbHandle database, uint32_t* id) {
  // Tested before the write below, which leaves 0xFFFFFFFF for the caller to find when the handle
  // is bad.
  if (id == nullptr) return SITEDB_BAD_ARGUMENT;
  *id = 0xFFFFFFFF;
  return withUsers(database, [&](DatabaseUsers& users) {
    // Held until create returns, since finding a free id and marking it used must not interleave
    // with another writer.
    DatabaseLock::Writer lock;
    return users.create(*id);
  });
}

int SitedbDeleteUser(SitedbHandle database, uint32_t id) {
  return withUsers(database, [&](DatabaseUsers& users) {
    DatabaseLock::Writer lock;
    return users.remove(id);
  });
}

int SitedbSetActiveUser(SitedbHandle database, uint32_t id) {
  return withUsers(database, [&](DatabaseUsers& users) {
    DatabaseLock::Writer lock;
    return users.setActiveUser(id);
  });
}

// Returns the id itself, so the status of withUsers is dropped and a bad handle reads as
// SITEDB_USER_NONE.
uint32_t SitedbGetActiveUser(SitedbHandle database) {
  uint32_t active = SITEDB_USER_NONE;
  withUsers(database, [&](DatabaseUsers& users) {
    DatabaseLock::Writer lock;
    active = users.activeUser();
    return int{SITEDB_DONE};
  });
  return active;
}

int SitedbAllowSiteForUser(SitedbHandle database, uint32_t id, uint32_t recordId, int allow) {
  return withUsers(database, [&](DatabaseUsers& users) {
    DatabaseLock::Writer lock;
    // Any value but 0 allows the site; 0 forbids it.
    return users.allowSite(id, recordId, allow != 0);
  });
}

int SitedbIsSiteAllowedForUser(SitedbHandle database, uint32_t id, uint32_t recordId,
                               int* allowed) {
  if (allowed == nullptr) return SITEDB_BAD_ARGUMENT;
  return withUsers(database, [&](DatabaseUsers& users) {
    bool notListed = false;
    int result = users.isSiteAllowed(id, recordId, notListed);
    // Written on success alone; after another result the caller's variable keeps its old value.
    if (result == SITEDB_DONE) *allowed = notListed ? 1 : 0;
    return result;
  });
}

SitedbUserHandle SitedbOpenUser(SitedbHandle database, uint32_t id) {
  SitedbUserHandle handle = 0;
  // The status is dropped: the caller learns of a failure from handle 0.
  withUsers(database, [&](DatabaseUsers& users) {
    int result;
    std::shared_ptr<sitedb::UserFile> file = users.holdUserFile(id, result);
    if (file) handle = sitedb::UserFile::handles().add(std::move(file));
    return result;
  });
  return handle;
}

// The database handle is not used, because user handles sit in one table for the whole process.
// The user handle comes back unchanged, whether or not the table held it.
SitedbUserHandle SitedbCloseUser(SitedbHandle, SitedbUserHandle user) {
  // The file closes when the last lookup still reading it ends.
  sitedb::UserFile::handles().remove(user);
  return user;
}

int SitedbGetUserList(SitedbHandle database, uint32_t** ids, uint32_t* count) {
  // Cleared before the checks, so the pointer can go to SitedbFreeUserList after an error too. A
  // null `ids` asks for the count alone.
  if (ids != nullptr) *ids = nullptr;
  if (count == nullptr) return SITEDB_BAD_ARGUMENT;
  *count = 0;
  return withUsers(database, [&](DatabaseUsers& users) {
    std::vector<uint32_t> list;
    int result;
    {
      // The lock ends with this block; allocating and copying work on the private `list` and need
      // not hold up writers.
      DatabaseLock::Reader lock;
      result = users.list(list);
    }
    // Having no users is a success with a null array and count 0.
    if (result != SITEDB_DONE || list.empty()) return result;
    if (ids != nullptr) {
      // Given to C callers, who free it with SitedbFreeUserList.
      *ids = static_cast<uint32_t*>(std::malloc(list.size() * sizeof(uint32_t)));
      // The count is still 0 here, in step with the null array.
      if (*ids == nullptr) return int{SITEDB_FULL};
      std::memcpy(*ids, list.data(), list.size() * sizeof(uint32_t));
    }
    *count = static_cast<uint32_t>(list.size());
    return result;
  });
}

void SitedbFreeUserList(uint32_t* ids) {
  // Has to stay the counterpart of the malloc in SitedbGetUserList; null is accepted.
  std::free(ids);
}

}  // extern "C"
