#pragma once

#include <cstdint>

#include "Sitedb.h"

namespace sitedb {

class SiteDatabase;

// The settings of a site added without any: the whole directory, forms and Java blocked.
constexpr SiteData kDefaultSiteData = {1, 0, 1, 0, 1, 0};

// Adds a site under the write lock: a root URL is kept in its host's record, any other URL
// in a site record at the head of its host's site chain; a host record is made when the
// host is new. The codes of SitedbAddSite; `recordId` is set with 0, and with 1 for a root
// site already there.
int AddSite(SiteDatabase& database, const char* url, const SiteData* data, uint32_t& recordId);

}  // namespace sitedb
