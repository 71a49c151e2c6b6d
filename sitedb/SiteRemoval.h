#pragma once

#include <cstdint>

namespace sitedb {

class SiteDatabase;

// Deletes the site of a record under the write lock: the codes of SitedbDeleteSite. The
// record is found in its host's chains before anything changes. A root site whose host
// still has sites below it leaves its host record as a placeholder; a host record left
// without a site and without sites below it goes, with its index entry when no other host
// shares it. The record is then taken off every user file that lists it.
int DeleteSite(SiteDatabase& database, uint32_t recordId);

}  // namespace sitedb
