/*
 * Goes through the site index and, for each index key, along the host chain and down the site
 * chain of each host, handing the records to one visitor. EnumSites wraps the C callback in such a
 * visitor. The nested lambdas share two flags, one for a failed read and one for a stop.
 */
#include "SiteEnumeration.h"

#include "ChainSteps.h"
#include "SiteDatabase.h"

namespace sitedb {

bool WalkLinkedRecords(SiteDatabase& database, const LinkedRecordVisitor& visit) {
  const RecordFile& records = database.records();
  bool whole = true;
  bool stopped = false;
  auto report = [&](uint32_t id, uint32_t indexKey, uint32_t kind, const SiteRecord& record) {
    stopped = !visit(id, indexKey, kind, record);
    return !stopped;
  };
  // An unreadable chain only spoils the final answer; the walk goes on with the next host or index
  // key.
  auto walked = [&](ChainEnd end) {
    if (end == ChainEnd::kUnreadable) whole = false;
  };
  const bool indexRead = database.index().traverse([&](uint32_t indexKey, uint32_t firstHost) {
    walked(WalkChain(
        records, firstHost, &SiteRecord::nextHost, [&](uint32_t hostId, const SiteRecord& host) {
          const uint32_t kind =
              host.data.accessCode == 0 ? SITEDB_KIND_PLACEHOLDER : SITEDB_KIND_HOST_SITE;
          if (!report(hostId, indexKey, kind, host)) return false;
          walked(WalkChain(records, host.siteChain, &SiteRecord::siteChain,
                           [&](uint32_t siteId, const SiteRecord& site) {
                             return report(siteId, indexKey, SITEDB_KIND_SITE_RECORD, site);
                           }));
          // A stop inside the site chain ends only that inner walk, so the flag must end the host
          // chain too.
          return !stopped;
        }));
    return !stopped;
  });
  return indexRead && whole && !stopped;
}

void EnumSites(SiteDatabase& database, SitedbHandle handle, SiteEnumCallback callback,
               void* context) {
  WalkLinkedRecords(database,
                    [&](uint32_t id, uint32_t indexKey, uint32_t kind, const SiteRecord& record) {
                      const SiteInfo info{handle, id, indexKey, kind};
                      // The callback gets pointers to locals, valid only until it returns.
                      const SiteData data = record.data;
                      return callback(&info, &data, context) != 0;
                    });
}

}  // namespace sitedb
