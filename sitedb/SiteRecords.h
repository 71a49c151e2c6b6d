// Reading and changing one site: found by its URL, or named by its record id. A record id
// given by a caller is checked: it must lie on the record grid inside the file and name a
// record that is not free.
#pragma once

#include <cstdint>

#include "Sitedb.h"

namespace sitedb {

class SiteDatabase;

// Read lock. 0 with the record of the site (a root URL gives its host record, even as a
// placeholder); 2; 4 not found; 7; 13.
int FindSite(SiteDatabase& database, const char* url, uint32_t& recordId, SiteData& data);

// Read lock. 0; 7 the id names no record; 11 the record is free.
int GetSiteData(SiteDatabase& database, uint32_t recordId, SiteData& data);

// Write lock. 0; 7; 11. A site record given another URL directory level keeps the level its
// URL reaches, and its directory key follows it.
int SetSiteData(SiteDatabase& database, uint32_t recordId, const SiteData& data);

// Read lock. The length + 1 of the record's URL; 0 when the id names no record in use or the
// text cannot be read.
uint32_t GetSiteUrlLength(SiteDatabase& database, uint32_t recordId);

// Read lock. Copies the record's URL with a terminating zero: its length; -1 when it was cut
// to size - 1 characters; 0 on failure.
int GetSiteUrl(SiteDatabase& database, uint32_t recordId, char* buffer, uint32_t size);

}  // namespace sitedb
