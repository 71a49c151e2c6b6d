#pragma once

#include "Sitedb.h"

namespace sitedb {

class SiteDatabase;

// Read lock. Hands every record to `callback` in the order of the index keys: each host
// record of a host chain (a site, or a placeholder), then the site records of its site
// chain, until the callback answers FALSE. A chain that cannot be read further is left.
void EnumSites(SiteDatabase& database, SitedbHandle handle, SiteEnumCallback callback,
               void* context);

}  // namespace sitedb
