/*
 * Compares the records the index links with those on the used list, and frees the ones that only
 * the list holds. The check merely counts links, while the repair gathers their ids, recounts the
 * list and walks it, looking each record up among them.
 */
#include "UnlinkedRecords.h"

#include <algorithm>
#include <vector>

#include "SiteChains.h"
#include "SiteDatabase.h"
#include "SiteEnumeration.h"

namespace sitedb {
namespace {

// The records the index links, sorted; empty with `whole` false when a part cannot be read.
std::vector<uint32_t> linkedRecords(SiteDatabase& database, bool& whole) {
  std::vector<uint32_t> linked;
  whole = WalkLinkedRecords(database, [&](uint32_t id, uint32_t, uint32_t, const SiteRecord&) {
    linked.push_back(id);
    return true;
  });
  // A partial list would make linked records look unlinked, so it is dropped.
  if (!whole) linked.clear();
  std::sort(linked.begin(), linked.end());
  return linked;
}

}  // namespace

bool LinkedRecordsCounted(SiteDatabase& database) {
  uint32_t linked = 0;
  const bool whole =
      WalkLinkedRecords(database, [&](uint32_t, uint32_t, uint32_t, const SiteRecord&) {
        linked++;
        return true;
      });
  if (!whole || !database.records().refreshHeader()) return true;
  return database.records().header().usedCount == linked;
}

uint32_t FreeUnlinkedRecords(SiteDatabase& database) {
  bool whole;
  const std::vector<uint32_t> linked = linkedRecords(database, whole);
  RecordFile& records = database.records();
  if (!whole || !records.recountUsed()) return 0;
  const RecordFileHeader header = records.header();
  if (header.usedCount == linked.size()) return 0;

  std::vector<ChainRecord> unlinked;
  uint32_t id = header.usedHead;
  // Bounded by the count, so a damaged list cannot loop.
  for (uint32_t step = 0; step < header.usedCount && id != 0; ++step) {
    SiteRecord record;
    // Freeing waits until the walk is over, so an unreadable record stops the call before any
    // record is freed.
    if (records.read(id, record) != SiteRecord::kSize) return 0;
    if (!std::binary_search(linked.begin(), linked.end(), id)) unlinked.push_back({id, record});
    id = record.next;
  }
  uint32_t freed = 0;
  for (const ChainRecord& record : unlinked) {
    // Counts only the records DiscardRecord reports as done, so the result can be smaller than the
    // number found.
    if (DiscardRecord(database, record.id, record.record)) freed++;
  }
  return freed;
}

}  // namespace sitedb
