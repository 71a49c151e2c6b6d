// Records that an interrupted change left counted but linked nowhere. An add takes its
// records (onto the used list, where they are counted) before it links them into the index
// or a chain, and a deletion unlinks a record before it frees it: a process that dies in
// between leaves records that the count includes and no lookup or enumeration meets. One that
// dies inside the freeing itself leaves the count one above the used list. Opening a database
// puts both right, so the count always matches the enumeration.
#pragma once

#include <cstdint>

namespace sitedb {

class SiteDatabase;

// Read lock. True when the used list counts as many records as the index links, or when an
// unreadable index node or record keeps that from being known.
bool LinkedRecordsCounted(SiteDatabase& database);

// Write lock. Counts the used list again and frees every record on it that the index does
// not link, with its text; nothing when an index node or a record cannot be read, as it may
// hide links. The number of records freed.
uint32_t FreeUnlinkedRecords(SiteDatabase& database);

}  // namespace sitedb
