/*
 * Reads and changes single sites. FindSite goes from the URL to its host record and then along
 * that host's site chain; the others start from a record id, which readInUse checks before
 * anything is used. The URL text lies in the string file and is reached through the record's text
 * offset.
 */
#include "SiteRecords.h"

#include "EffectiveLevel.h"
#include "SiteChains.h"
#include "SiteDatabase.h"
#include "SiteUrl.h"

namespace sitedb {
namespace {

// The result code of a record id that names no record in use.
int recordFailure(int check) {
  // Call it only with a non-zero check: 2 becomes 11, anything else becomes 7.
  return check == 2 ? SITEDB_RECORD_FREED : SITEDB_IO_FAILED;
}

}  // namespace

int FindSite(SiteDatabase& database, const char* url, uint32_t& recordId, SiteData& data) {
  const SiteUrl site(url, UrlSource::kCaller);
  if (site.status() != SITEDB_DONE) return site.status();
  const HostSearch host = SearchHost(database, site);
  if (host.result != HostSearch::kFound) return SITEDB_NOT_FOUND;
  // A root URL has no record in the site chain; the host record itself carries its data.
  if (site.isRoot()) {
    recordId = host.id;
    data = host.record.data;
    return SITEDB_DONE;
  }
  ChainRecord found;
  const int inChain =
      FindInChain(database, host.record.siteChain, site.text(), site.siteKey(), found);
  // 1 means found; any other value is already the result code to return.
  if (inChain != 1) return inChain;
  recordId = found.id;
  data = found.record.data;
  return SITEDB_DONE;
}

int GetSiteData(SiteDatabase& database, uint32_t recordId, SiteData& data) {
  SiteRecord record;
  if (int check = database.records().readInUse(recordId, record); check != 0) {
    return recordFailure(check);
  }
  data = record.data;
  return SITEDB_DONE;
}

int SetSiteData(SiteDatabase& database, uint32_t recordId, const SiteData& data) {
  SiteRecord record;
  if (int check = database.records().readInUse(recordId, record); check != 0) {
    return recordFailure(check);
  }
  // Compared before the stored data is overwritten. With the level unchanged the directory key
  // still fits, and the URL text need not be read.
  const bool levelChanged = data.urlLevel != record.data.urlLevel;
  record.data = data;
  // In a host record the same field counts its site records, so a directory key written there
  // would destroy the count.
  if (levelChanged && (record.flags & SiteRecord::kHostFlag) == 0) {
    std::string text;
    if (!ReadSiteText(database, record, text)) return SITEDB_IO_FAILED;
    const NormalizedUrl url(text.c_str(), UrlSource::kStore);
    const webfilter::UrlLevel reached = webfilter::EffectiveLevel(url.parts(), data.urlLevel);
    if (reached.level >= 0) {
      // Level and key change together. If level 5 is asked for and the URL reaches only 2, the
      // record gets level 2 and the directory key made for 2.
      record.data.urlLevel = reached.level;
      record.countOrDirectoryKey = DirectoryKey(url.parts(), reached.level);
    }
  }
  return database.records().write(recordId, record) == SiteRecord::kSize ? SITEDB_DONE
                                                                         : SITEDB_IO_FAILED;
}

uint32_t GetSiteUrlLength(SiteDatabase& database, uint32_t recordId) {
  SiteRecord record;
  if (database.records().readInUse(recordId, record) != 0) return 0;
  return database.strings().length(record.text);
}

int GetSiteUrl(SiteDatabase& database, uint32_t recordId, char* buffer, uint32_t size) {
  SiteRecord record;
  if (database.records().readInUse(recordId, record) != 0) return 0;
  return database.strings().get(record.text, buffer, size);
}

}  // namespace sitedb
