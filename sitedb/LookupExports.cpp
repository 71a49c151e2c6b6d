// The exported allowed-site lookup, which the filter calls for every page and link.
#include "AllowedSiteLookup.h"
#include "DatabaseLock.h"
#include "DatabaseUsers.h"
#include "ExportGuard.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

extern "C" {

int SitedbIsAllowed(SitedbHandle database, SitedbUserHandle user, const char* url, SiteData* data,
                    uint32_t flags) {
  return sitedb::guarded(0, [&] {
    std::shared_ptr<sitedb::SiteDatabase> opened = sitedb::SiteDatabase::find(database);
    if (!opened) return 0;
    std::shared_ptr<sitedb::IndexFile> userFile;
    if (user != 0) {
      // A user handle that is not open must not let the lookup pass over the user's list.
      userFile = sitedb::DatabaseUsers::userHandles().find(user);
      if (!userFile) return 0;
    }
    sitedb::DatabaseLock::Reader lock;
    return sitedb::IsAllowed(*opened, userFile.get(), url, data, flags) ? 1 : 0;
  });
}

}  // extern "C"
