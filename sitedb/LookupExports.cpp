// The exported allowed-site lookups, which the filter calls for every page, link and tunnel,
// and the read hold it takes once for the links of a batch.
#include <cstring>
#include <string>

#include "AllowedSiteLookup.h"
#include "DatabaseLock.h"
#include "ExportGuard.h"
#include "SiteDatabase.h"
#include "Sitedb.h"
#include "UserFile.h"

namespace {

// Runs `lookup(database, userFile)` under the read lock; FALSE for a bad database handle or
// one whose files were cut short, and for a user handle that is not open, which must not let
// the lookup pass over the user's list. User 0 is none: a null user file.
template <typename Lookup>
int lookUp(SitedbHandle database, SitedbUserHandle user, Lookup&& lookup) {
  return sitedb::guarded(0, [&] {
    std::shared_ptr<sitedb::SiteDatabase> opened = sitedb::SiteDatabase::find(database);
    if (!opened || opened->damaged()) return 0;
    std::shared_ptr<sitedb::UserFile> userFile;
    if (user != 0) {
      userFile = sitedb::FindCurrent(sitedb::UserFile::handles(), user);
      if (!userFile) return 0;
    }
    sitedb::DatabaseLock::Reader lock;
    return lookup(*opened, userFile ? &userFile->index() : nullptr) ? 1 : 0;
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

int SitedbIsAllowedInDirectory(SitedbHandle database, SitedbUserHandle user, const char* url,
                               SiteData* data, uint32_t flags, int* wholeDirectory) {
  bool whole = false;
  const int allowed =
      lookUp(database, user, [&](sitedb::SiteDatabase& opened, const sitedb::IndexFile* file) {
        return sitedb::IsAllowed(opened, file, url, data, flags, &whole);
      });
  if (wholeDirectory != nullptr) *wholeDirectory = whole ? 1 : 0;
  return allowed;
}

int SitedbIsHostAllowed(SitedbHandle database, SitedbUserHandle user, const char* url) {
  return lookUp(database, user, [&](sitedb::SiteDatabase& opened, const sitedb::IndexFile* file) {
    return sitedb::IsHostAllowed(opened, file, url);
  });
}

int SitedbIsUserReadable(SitedbUserHandle user) {
  return sitedb::guarded(0, [&] {
    std::shared_ptr<sitedb::UserFile> file = sitedb::FindCurrent(sitedb::UserFile::handles(), user);
    return file && file->index().readable() ? 1 : 0;
  });
}

uint32_t SitedbLookupDirectory(const char* url, char* key, uint32_t size) {
  return sitedb::guarded(0u, [&]() -> uint32_t {
    const std::string directory = sitedb::LookupDirectory(url);
    if (directory.empty()) return 0;
    if (key != nullptr && directory.size() < size) {
      std::memcpy(key, directory.c_str(), directory.size() + 1);
    }
    return static_cast<uint32_t>(directory.size() + 1);
  });
}

void SitedbBeginRead(void) {
  sitedb::DatabaseLock::instance().beginHold();
}

void SitedbEndRead(void) {
  sitedb::DatabaseLock::instance().endHold();
}

}  // extern "C"
