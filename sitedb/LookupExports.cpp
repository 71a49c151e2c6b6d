// The exported allowed-site lookups, which the filter calls for every page, link and tunnel.
#include "AllowedSiteLookup.h"
#include "DatabaseLock.h"
#include "DatabaseUsers.h"
#include "ExportGuard.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

namespace {

// Runs `lookup(database, userFile)` under the read lock; FALSE for a bad database handle, and
// for a user handle that is not open, which must not let the lookup pass over the user's
// list. User 0 is none: a null user file.
template <typename Lookup>
int lookUp(SitedbHandle database, SitedbUserHandle user, Lookup&& lookup) {
  return sitedb::guarded(0, [&] {
    std::shared_ptr<sitedb::SiteDatabase> opened = sitedb::SiteDatabase::find(database);
    if (!opened) return 0;
    std::shared_ptr<sitedb::IndexFile> userFile;
    if (user != 0) {
      userFile = sitedb::DatabaseUsers::userHandles().find(user);
      if (!userFile) return 0;
    }
    sitedb::DatabaseLock::Reader lock;
    return lookup(*opened, userFile.get()) ? 1 : 0;
  });
}

}  // namespace

extern "C" {

int SitedbIsAllowed(SitedbHandle database, SitedbUserHandle user, const char* url, SiteData* data,
                    uint32_t flags) {
  return lookUp(database, user, [&](sitedb::SiteDatabase& opened, const sitedb::IndexFile* file) {
    return sitedb::IsAllowed(opened, file, url, data, flags);
  });
}

int SitedbIsHostAllowed(SitedbHandle database, SitedbUserHandle user, const char* url) {
  return lookUp(database, user, [&](sitedb::SiteDatabase& opened, const sitedb::IndexFile* file) {
    return sitedb::IsHostAllowed(opened, file, url);
  });
}

int SitedbIsUserReadable(SitedbUserHandle user) {
  return sitedb::guarded(0, [&] {
    std::shared_ptr<sitedb::IndexFile> file = sitedb::DatabaseUsers::userHandles().find(user);
    return file && file->readable() ? 1 : 0;
  });
}

}  // extern "C"
