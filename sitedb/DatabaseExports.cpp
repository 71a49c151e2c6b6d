// The exported functions that make, open, close and remove a database and keep its folder.
#include <cstring>
#include <optional>
#include <string>

#include "DatabaseFolder.h"
#include "ExportGuard.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

using sitedb::guarded;
using sitedb::SiteDatabase;

namespace {

using Maker = std::shared_ptr<SiteDatabase> (*)(const std::string&, const std::string&);

// Creating and opening differ only in the maker passed in. The name is checked first, so a null or
// unacceptable one costs no registry read, and the maker gets a folder that already ends in a
// slash. The handle table then holds a reference to the database until SitedbCloseDatabase drops
// it.
SitedbHandle makeHandle(const char* name, Maker make) {
  if (name == nullptr || !SiteDatabase::isAcceptableName(name)) return SITEDB_INVALID_HANDLE;
  std::optional<std::string> folder = sitedb::readDatabaseFolder(true);
  if (!folder) return SITEDB_INVALID_HANDLE;
  std::shared_ptr<SiteDatabase> database = make(*folder, name);
  if (!database) return SITEDB_INVALID_HANDLE;
  return static_cast<SitedbHandle>(SiteDatabase::handles().add(std::move(database)));
}

}  // namespace

extern "C" {

SitedbHandle SitedbCreateDatabase(const char* name) {
  return guarded(SITEDB_INVALID_HANDLE, [&] { return makeHandle(name, SiteDatabase::create); });
}

SitedbHandle SitedbOpenDatabase(const char* name) {
  return guarded(SITEDB_INVALID_HANDLE, [&] { return makeHandle(name, SiteDatabase::open); });
}

void SitedbCloseDatabase(SitedbHandle database) {
  // The files close when the last operation still working through the handle ends.
  SiteDatabase::handles().remove(static_cast<uint32_t>(database));
}

int SitedbDeleteDatabase(const char* name) {
  // Results are written as int{...} so that the lambda has a single return type, the same as the
  // fallback's.
  return guarded(int{SITEDB_NOT_FOUND}, [&] {
    if (name == nullptr || !SiteDatabase::isAcceptableName(name)) return int{SITEDB_BAD_ARGUMENT};
    std::optional<std::string> folder = sitedb::readDatabaseFolder(true);
    if (!folder) return int{SITEDB_NOT_FOUND};
    SiteDatabase::remove(*folder, name);
    return int{SITEDB_DONE};
  });
}

int SitedbSetDatabasePath(const char* folder) {
  return guarded(int{SITEDB_NOT_FOUND}, [&] {
    return folder == nullptr ? int{SITEDB_BAD_ARGUMENT} : sitedb::writeDatabaseFolder(folder);
  });
}

int SitedbGetDatabasePath(char* buffer, uint8_t withSeparator) {
  return guarded(int{SITEDB_NOT_FOUND}, [&] {
    std::optional<std::string> folder = sitedb::readDatabaseFolder(withSeparator != 0);
    if (buffer == nullptr || !folder) return int{SITEDB_NOT_FOUND};
    // No length is passed in, so the caller's buffer must hold kFolderBufferSize bytes: the
    // longest path that is read, 258 characters, becomes 259 with the separator and 260 with the
    // terminating zero.
    std::memcpy(buffer, folder->c_str(), folder->size() + 1);
    return int{SITEDB_DONE};
  });
}

}  // extern "C"
