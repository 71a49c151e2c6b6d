#include "SiteAddition.h"

#include "SiteChains.h"
#include "SiteDatabase.h"
#include "SiteUrl.h"

namespace sitedb {
namespace {

SiteRecord siteRecordFor(const SiteUrl& url, const SiteData& data, uint32_t nextSite) {
  SiteRecord record;
  record.countOrDirectoryKey = DirectoryKey(url.parts(), data.urlLevel);
  record.siteChain = nextSite;
  record.key = url.siteKey();
  record.scheme = static_cast<uint16_t>(SchemeCodeOf(url.parts().scheme()));
  // The level is kept as given, even beyond the URL's depth.
  record.data = data;
  return record;
}

// A placeholder host record takes the root site: its data, and the URL as it was added in
// place of the host key text it held.
int makeRootSite(SiteDatabase& database, HostSearch& host, const SiteUrl& url,
                 const SiteData& data) {
  const uint32_t oldText = host.record.text;
  uint32_t newText;
  if (int stored = StoreText(database, url.text(), newText); stored != SITEDB_DONE) return stored;
  host.record.text = newText;
  host.record.data = data;
  if (database.records().write(host.id, host.record) != SiteRecord::kSize) {
    database.strings().release(newText);
    return SITEDB_IO_FAILED;
  }
  database.strings().release(oldText);
  return SITEDB_DONE;
}

// A site record in front of the site chain of a host that exists.
int addBelowHost(SiteDatabase& database, HostSearch& host, const SiteUrl& url, const SiteData& data,
                 uint32_t& recordId) {
  SiteRecord site = siteRecordFor(url, data, host.record.siteChain);
  uint32_t siteId;
  if (int stored = StoreRecord(database, site, url.text(), siteId); stored != SITEDB_DONE) {
    return stored;
  }
  host.record.siteChain = siteId;
  host.record.countOrDirectoryKey++;
  if (database.records().write(host.id, host.record) != SiteRecord::kSize) {
    DiscardRecord(database, siteId, site);
    return SITEDB_IO_FAILED;
  }
  recordId = siteId;
  return SITEDB_DONE;
}

// A new host record, with the site record below it unless the URL is the host's root, linked
// from the index (a new index key) or from the last record of the host chain.
int addHost(SiteDatabase& database, HostSearch& host, const SiteUrl& url, const SiteData& data,
            uint32_t& recordId) {
  SiteRecord site;
  uint32_t siteId = 0;
  if (!url.isRoot()) {
    site = siteRecordFor(url, data, SiteRecord::kEndOfChain);
    if (int stored = StoreRecord(database, site, url.text(), siteId); stored != SITEDB_DONE) {
      return stored;
    }
  }
  SiteRecord record;
  record.countOrDirectoryKey = url.isRoot() ? 0 : 1;
  record.siteChain = url.isRoot() ? SiteRecord::kEndOfChain : siteId;
  record.key = url.hostKeys().chain;
  record.flags = SiteRecord::kHostFlag;
  record.scheme = static_cast<uint16_t>(SchemeCodeOf(url.parts().scheme()));
  if (url.isRoot()) record.data = data;  // otherwise a placeholder: access code 0
  const std::string text = url.isRoot() ? url.text() : url.hostText() + "/";
  uint32_t hostId;
  int result = StoreRecord(database, record, text, hostId);
  if (result == SITEDB_DONE) {
    bool linked;
    if (host.result == HostSearch::kNoIndexEntry) {
      linked = database.index().insert(url.hostKeys().index, hostId);
    } else {
      host.record.nextHost = hostId;
      linked = database.records().write(host.id, host.record) == SiteRecord::kSize;
    }
    if (linked) {
      recordId = url.isRoot() ? hostId : siteId;
      return SITEDB_DONE;
    }
    DiscardRecord(database, hostId, record);
    result = SITEDB_IO_FAILED;
  }
  if (siteId != 0) DiscardRecord(database, siteId, site);
  return result;
}

}  // namespace

int AddSite(SiteDatabase& database, const char* url, const SiteData* data, uint32_t& recordId) {
  const SiteUrl site(url, UrlSource::kCaller);
  if (site.status() != SITEDB_DONE) return site.status();
  const SiteData given = data != nullptr ? *data : kDefaultSiteData;
  HostSearch host = SearchHost(database, site);
  // Nothing may be linked to a record that cannot be read.
  if (host.unreadable) return SITEDB_IO_FAILED;
  if (host.result != HostSearch::kFound) return addHost(database, host, site, given, recordId);
  if (site.isRoot()) {
    if (host.record.data.accessCode == 0) {
      int result = makeRootSite(database, host, site, given);
      if (result == SITEDB_DONE) recordId = host.id;
      return result;
    }
    recordId = host.id;
    return SITEDB_ALREADY_THERE;
  }
  ChainRecord found;
  int inChain = FindInChain(database, host.record.siteChain, site.text(), site.siteKey(), found);
  if (inChain == 1) return SITEDB_ALREADY_THERE;
  if (inChain != SITEDB_NOT_FOUND) return inChain;
  return addBelowHost(database, host, site, given, recordId);
}

}  // namespace sitedb
