#include "SiteRemoval.h"

#include <string>

#include "ChainSteps.h"
#include "DatabaseUsers.h"
#include "SiteChains.h"
#include "SiteDatabase.h"
#include "SiteUrl.h"

namespace sitedb {
namespace {

// Takes a host record out of its host chain (or the index) and frees it.
int removeHost(SiteDatabase& database, const HostSearch& host, const SiteUrl& url) {
  const SiteRecord& record = host.record;
  bool unlinked;
  if (host.previous != 0) {
    SiteRecord previous = host.previousRecord;
    previous.nextHost = record.nextHost;
    unlinked = database.records().write(host.previous, previous) == SiteRecord::kSize;
  } else if (record.nextHost == SiteRecord::kEndOfChain) {
    unlinked = database.index().remove(url.hostKeys().index);
  } else {
    unlinked = database.index().update(url.hostKeys().index, record.nextHost);
  }
  if (!unlinked) return SITEDB_IO_FAILED;
  return DiscardRecord(database, host.id, record) ? SITEDB_DONE : SITEDB_IO_FAILED;
}

// The root site goes; a host with sites below it stays as a placeholder. Users that forbade
// the site must not forbid the root site added there later, so its count starts again.
int removeRootSite(SiteDatabase& database, HostSearch& host, const SiteUrl& url) {
  if (host.record.data.accessCode == 0) return SITEDB_NOT_FOUND;
  if (host.record.siteChain == SiteRecord::kEndOfChain) return removeHost(database, host, url);
  host.record.data = SiteData{};
  host.record.forbiddenCount = 0;
  return database.records().write(host.id, host.record) == SiteRecord::kSize ? SITEDB_DONE
                                                                             : SITEDB_IO_FAILED;
}

// A site record goes from its host's site chain; a placeholder host left without sites goes
// too.
int removeSiteRecord(SiteDatabase& database, HostSearch& host, const SiteUrl& url,
                     uint32_t recordId, const SiteRecord& record) {
  if (host.record.countOrDirectoryKey == 0) return SITEDB_NOT_FOUND;
  ChainRecord before{0, host.record};
  bool found = false;
  ChainEnd end = WalkChain(database.records(), host.record.siteChain, &SiteRecord::siteChain,
                           [&](uint32_t id, const SiteRecord& site) {
                             if (id == recordId) {
                               found = true;
                               return false;
                             }
                             before = {id, site};
                             return true;
                           });
  if (end == ChainEnd::kUnreadable) return SITEDB_IO_FAILED;
  if (!found) return SITEDB_NOT_FOUND;

  host.record.countOrDirectoryKey--;
  if (before.id == 0) host.record.siteChain = record.siteChain;
  const bool hostGoes =
      host.record.data.accessCode == 0 && host.record.siteChain == SiteRecord::kEndOfChain;
  if (hostGoes) {
    if (int removed = removeHost(database, host, url); removed != SITEDB_DONE) return removed;
  } else if (database.records().write(host.id, host.record) != SiteRecord::kSize) {
    return SITEDB_IO_FAILED;
  }
  if (before.id != 0) {
    before.record.siteChain = record.siteChain;
    if (database.records().write(before.id, before.record) != SiteRecord::kSize) {
      return SITEDB_IO_FAILED;
    }
  }
  return DiscardRecord(database, recordId, record) ? SITEDB_DONE : SITEDB_IO_FAILED;
}

}  // namespace

int DeleteSite(SiteDatabase& database, uint32_t recordId) {
  SiteRecord record;
  if (database.records().readInUse(recordId, record) != 0) return SITEDB_NOT_FOUND;
  std::string text;
  if (!ReadSiteText(database, record, text)) return SITEDB_IO_FAILED;
  // Stored normalised: decoding again would make other keys than the stored ones.
  const SiteUrl url(text.c_str(), UrlSource::kStore);
  if (url.status() != SITEDB_DONE) return url.status();
  HostSearch host = SearchHost(database, url);
  if (host.result != HostSearch::kFound) return SITEDB_NOT_FOUND;

  int result;
  if (url.isRoot()) {
    result = host.id == recordId ? removeRootSite(database, host, url) : SITEDB_NOT_FOUND;
  } else {
    result = removeSiteRecord(database, host, url, recordId, record);
  }
  if (result == SITEDB_DONE && record.forbiddenCount != 0) {
    RemoveSiteFromAllUsers(database, recordId, record.forbiddenCount);
  }
  return result;
}

}  // namespace sitedb
