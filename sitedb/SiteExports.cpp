// The exported functions of the sites.
#include "DatabaseLock.h"
#include "ExportGuard.h"
#include "SiteAddition.h"
#include "SiteDatabase.h"
#include "SiteEnumeration.h"
#include "SiteRecords.h"
#include "SiteRemoval.h"
#include "SiteSearch.h"
#include "Sitedb.h"

using sitedb::DatabaseLock;
using sitedb::guarded;
using sitedb::SiteDatabase;
using sitedb::SiteSearch;

extern "C" {

int SitedbAddSite(SitedbHandle database, const char* url, const SiteData* data,
                  uint32_t* recordId) {
  return guarded(int{SITEDB_FULL}, [&] {
    // The shared pointer keeps the database object alive for the whole call. It is declared before
    // the lock and so destroyed after it, which means a last reference is dropped with the lock
    // already released.
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    // The returns of a lambda without a declared return type must agree exactly, so each
    // enumerator is turned into an int.
    if (!opened) return int{SITEDB_BAD_HANDLE};
    DatabaseLock::Writer lock;
    uint32_t id = 0;
    const int result = sitedb::AddSite(*opened, url, data, id);
    // Decided by the id, not by the result: AddSite may also name a record when it answers 1, for
    // a root URL already there. An id still 0 leaves the caller's variable alone.
    if (id != 0 && recordId != nullptr) *recordId = id;
    return result;
  });
}

int SitedbFindSite(SitedbHandle database, const char* url, uint32_t* recordId, SiteData* data) {
  return guarded(int{SITEDB_FULL}, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return int{SITEDB_BAD_HANDLE};
    DatabaseLock::Reader lock;
    // Filled by FindSite only with result 0, so they are read only then. Going through locals also
    // lets the caller pass null for either out.
    uint32_t id;
    SiteData found;
    const int result = sitedb::FindSite(*opened, url, id, found);
    if (result == SITEDB_DONE) {
      if (recordId != nullptr) *recordId = id;
      if (data != nullptr) *data = found;
    }
    return result;
  });
}

int SitedbDeleteSite(SitedbHandle database, uint32_t recordId) {
  return guarded(int{SITEDB_FULL}, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return int{SITEDB_BAD_HANDLE};
    // 0 ends the record lists and never names a record; it is refused before the write lock is
    // taken.
    if (recordId == 0) return int{SITEDB_BAD_ARGUMENT};
    DatabaseLock::Writer lock;
    return sitedb::DeleteSite(*opened, recordId);
  });
}

int SitedbGetSiteData(SitedbHandle database, uint32_t recordId, SiteData* data) {
  return guarded(int{SITEDB_FULL}, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return int{SITEDB_BAD_HANDLE};
    if (data == nullptr) return int{SITEDB_BAD_ARGUMENT};
    DatabaseLock::Reader lock;
    return sitedb::GetSiteData(*opened, recordId, *data);
  });
}

int SitedbSetSiteData(SitedbHandle database, uint32_t recordId, const SiteData* data) {
  return guarded(int{SITEDB_FULL}, [&] {
    // The arguments come before the handle lookup here, so handle 0 answers 3, while another
    // unknown handle answers 9.
    if (data == nullptr || database == 0) return int{SITEDB_BAD_ARGUMENT};
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return int{SITEDB_BAD_HANDLE};
    DatabaseLock::Writer lock;
    return sitedb::SetSiteData(*opened, recordId, *data);
  });
}

uint32_t SitedbGetSiteUrlLength(SitedbHandle database, uint32_t recordId) {
  return guarded(uint32_t{0}, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    // 0 cannot be mistaken for an empty text, as a length counts the terminating zero.
    if (!opened) return uint32_t{0};
    DatabaseLock::Reader lock;
    return sitedb::GetSiteUrlLength(*opened, recordId);
  });
}

int SitedbGetSiteUrl(SitedbHandle database, uint32_t recordId, char* buffer, uint32_t size) {
  return guarded(0, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened || buffer == nullptr) return 0;
    DatabaseLock::Reader lock;
    return sitedb::GetSiteUrl(*opened, recordId, buffer, size);
  });
}

SitedbFindHandle SitedbFindFirst(SitedbHandle database, SiteData* data, uint32_t* recordId) {
  return guarded(SITEDB_INVALID_FIND_HANDLE, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return SITEDB_INVALID_FIND_HANDLE;
    // The search takes over the reference, so the database object lives at least as long as the
    // search does.
    auto search = std::make_shared<SiteSearch>(std::move(opened));
    SiteData found;
    uint32_t id;
    {
      // The lock covers only the reading of records; it is released at the end of this block,
      // before the handle table is touched.
      DatabaseLock::Reader lock;
      if (!search->first(found, id)) return SITEDB_INVALID_FIND_HANDLE;
    }
    if (data != nullptr) *data = found;
    if (recordId != nullptr) *recordId = id;
    // Only a search that found a site gets a handle, so after an answer of -1 there is nothing to
    // close.
    return static_cast<SitedbFindHandle>(SiteSearch::handles().add(std::move(search)));
  });
}

int SitedbFindNext(SitedbFindHandle search, SiteData* data, uint32_t* recordId) {
  return guarded(int{SITEDB_FULL}, [&] {
    // Holding the search by shared pointer keeps it alive to the end of this step, even if its
    // handle is closed meanwhile.
    std::shared_ptr<SiteSearch> found = SiteSearch::handles().find(static_cast<uint32_t>(search));
    if (!found) return int{SITEDB_BAD_ARGUMENT};
    SiteData next;
    uint32_t id;
    DatabaseLock::Reader lock;
    const int result = found->next(next, id);
    // With 4, 7 or 11 the caller's outs keep the values of the previous site.
    if (result == SITEDB_DONE) {
      if (data != nullptr) *data = next;
      if (recordId != nullptr) *recordId = id;
    }
    return result;
  });
}

// Works on the handle table alone: no record is read, so no database lock is taken.
void SitedbFindClose(SitedbFindHandle search) {
  SiteSearch::handles().remove(static_cast<uint32_t>(search));
}

int SitedbEnumSites(SitedbHandle database, SiteEnumCallback callback, void* context) {
  return guarded(int{SITEDB_FULL}, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return int{SITEDB_BAD_HANDLE};
    if (callback == nullptr) return int{SITEDB_BAD_ARGUMENT};
    // Held across all the callbacks, so writers wait until the enumeration ends; a callback should
    // be quick and must not change the database.
    DatabaseLock::Reader lock;
    // EnumSites returns nothing, so the answer is 0 also when the callback stopped the walk early.
    sitedb::EnumSites(*opened, database, callback, context);
    return int{SITEDB_DONE};
  });
}

uint32_t SitedbGetSiteCount(SitedbHandle database) {
  std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
  // A bad handle and a database without records both answer 0.
  return opened ? opened->records().header().usedCount : 0;
}

int SitedbVerifySite(SitedbHandle database, uint32_t recordId) {
  return guarded(int{SITEDB_FULL}, [&] {
    std::shared_ptr<SiteDatabase> opened = SiteDatabase::find(database);
    if (!opened) return int{SITEDB_BAD_HANDLE};
    // 0 means the record is on the used list, 2 that it is on the free list; other answers mean
    // neither.
    switch (opened->records().membership(recordId)) {
      case 0:
        return int{SITEDB_DONE};
      case 2:
        return int{SITEDB_RECORD_FREED};
      default:
        return int{SITEDB_NOT_FOUND};
    }
  });
}

}  // extern "C"
