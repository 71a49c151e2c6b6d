// The exported allowed-site lookup, which the filter calls for every page and link, and the read
// hold it takes once for the links of a batch.
#include <cstring>
#include <string>

#include "AllowedSiteLookup.h"
#include "DatabaseLock.h"
#include "DatabaseUsers.h"
#include "ExportGuard.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

namespace {

int isAllowed(SitedbHandle database, SitedbUserHandle user, const char* url, SiteData* data,
              uint32_t flags, bool* wholeDirectory) {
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
    return sitedb::IsAllowed(*opened, userFile.get(), url, data, flags, wholeDirectory) ? 1 : 0;
  });
}

}  // namespace

extern "C" {

int SitedbIsAllowed(SitedbHandle database, SitedbUserHandle user, const char* url, SiteData* data,
                    uint32_t flags) {
  return isAllowed(database, user, url, data, flags, nullptr);
}

int SitedbIsAllowedInDirectory(SitedbHandle database, SitedbUserHandle user, const char* url,
                               SiteData* data, uint32_t flags, int* wholeDirectory) {
  bool whole = false;
  const int allowed = isAllowed(database, user, url, data, flags, &whole);
  if (wholeDirectory != nullptr) *wholeDirectory = whole ? 1 : 0;
  return allowed;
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
