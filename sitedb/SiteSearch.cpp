/*
 * Steps along the used list from record to record. Both first and next go through seek, which
 * remembers in last_ the record it read last; its next field is where the following call goes on.
 */
#include "SiteSearch.h"

#include "ChainSteps.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

namespace sitedb {

bool SiteSearch::first(SiteData& data, uint32_t& recordId) {
  RecordFile& records = database_->records();
  // The header is refreshed before the list head is taken from it.
  return records.refreshHeader() && seek(records.header().usedHead, data, recordId) == 0;
}

int SiteSearch::next(SiteData& data, uint32_t& recordId) {
  // At the end of the list last_.next is 0, so further calls answer 4 again.
  return seek(last_.next, data, recordId);
}

int SiteSearch::seek(uint32_t id, SiteData& data, uint32_t& recordId) {
  const RecordFile& records = database_->records();
  ChainSteps steps(records);
  for (; id != 0; id = last_.next) {
    SiteRecord record;
    if (!steps.another() || records.read(id, record) != SiteRecord::kSize) {
      return SITEDB_IO_FAILED;
    }
    // The next field of a freed record leads along the free list, so it must not be followed.
    if (record.flags == SiteRecord::kFreedFlags) return SITEDB_RECORD_FREED;
    // Set for placeholders too, since the loop advances through last_.
    last_ = record;
    if (record.data.accessCode != 0) {
      data = record.data;
      recordId = id;
      return SITEDB_DONE;
    }
  }
  return SITEDB_NOT_FOUND;
}

HandleTable<SiteSearch>& SiteSearch::handles() {
  // Never destroyed: handles are closed by other objects' destructors at exit too.
  static HandleTable<SiteSearch>* table = new HandleTable<SiteSearch>;
  return *table;
}

}  // namespace sitedb
