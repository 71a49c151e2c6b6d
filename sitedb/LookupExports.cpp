// The exported allowed-site lookups, which the filter calls for every page, link and tunnel,
// and the read hold it takes once for the links of a batch.
#include <cstring>
#include <optional>
#include <string>

#include "AllowedSiteLookup.h"
#include "DatabaseLock.h"
#include "ExportGuard.h"
#include "MappingGuard.h"
#include "ReadSection.h"
#include "SiteDatabase.h"
#include "Sitedb.h"
#include "UserFile.h"

namespace {

// Runs `lookup(database, userFile)` without the database lock and without taking a share of
// the handles' objects, so that lookups on several threads write nothing they share: while
// no writer of any process is inside (the changes' count is even and the same after the
// lookup), and the files are known current. Empty when it must run under the lock instead
// (the lookup's own read hold makes the count's check needless). FALSE for a handle that is
// not valid.
template <typename Lookup>
std::optional<bool> lookUpWithoutLock(SitedbHandle database, SitedbUserHandle user,
                                      Lookup& lookup) {
  sitedb::ReadSection section;
  sitedb::SiteDatabase* opened =
      sitedb::SiteDatabase::handles().findIn(section, static_cast<uint32_t>(database));
  if (opened == nullptr) return false;
  sitedb::UserFile* userFile = nullptr;
  if (user != 0) {
    userFile = sitedb::UserFile::handles().findIn(section, user);
    if (userFile == nullptr) return false;
  }
  if (!opened->quiet() || (userFile != nullptr && !userFile->quiet())) return std::nullopt;
  const bool held = sitedb::DatabaseLock::instance().threadHolds();
  const sitedb::ChangeCount& changes = opened->changes();
  const uint64_t before = changes.writes();
  if (!held && (!changes.shared() || sitedb::ChangeCount::writing(before))) return std::nullopt;
  const uint64_t faults = sitedb::MappingGuard::faults();
  const bool allowed = lookup(*opened, userFile != nullptr ? &userFile->index() : nullptr);
  // A read that met a file cut short makes the files looked at.
  if (sitedb::MappingGuard::faults() != faults) return std::nullopt;
  if (!held && !changes.unchangedSince(before)) return std::nullopt;
  return allowed;
}

// Runs `lookup(database, userFile)`, under the read lock unless it can run without
// (lookUpWithoutLock); FALSE for a bad database handle or one whose files were cut short,
// and for a user handle that is not open, which must not let the lookup pass over the user's
// list. User 0 is none: a null user file.
template <typename Lookup>
int lookUp(SitedbHandle database, SitedbUserHandle user, Lookup&& lookup) {
  return sitedb::guarded(0, [&] {
    if (std::optional<bool> allowed = lookUpWithoutLock(database, user, lookup)) {
      return *allowed ? 1 : 0;
    }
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
  return SitedbIsAllowedInDirectory(database, user, url, data, flags, nullptr);
}

int SitedbIsAllowedInDirectory(SitedbHandle database, SitedbUserHandle user, const char* url,
                               SiteData* data, uint32_t flags, int* wholeDirectory) {
  // Given out from the attempt that answers: a lookup made again under the lock leaves
  // nothing of the one before.
  SiteData found{};
  bool whole = false;
  const int allowed =
      lookUp(database, user, [&](sitedb::SiteDatabase& opened, const sitedb::IndexFile* file) {
        return sitedb::IsAllowed(opened, file, url, &found, flags, &whole);
      });
  if (allowed != 0 && data != nullptr) *data = found;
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
