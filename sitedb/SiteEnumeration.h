#pragma once

#include <cstdint>
#include <functional>

#include "SiteRecord.h"
#include "Sitedb.h"

namespace sitedb {

class SiteDatabase;

// Answers FALSE to stop the walk; `kind` is a SiteKind.
using LinkedRecordVisitor =
    std::function<bool(uint32_t id, uint32_t indexKey, uint32_t kind, const SiteRecord& record)>;

// Read lock. Visits every record linked from the site index in the order of the index keys:
// each host record of a host chain (a site, or a placeholder), then the site records of its
// site chain, until `visit` answers FALSE. A chain that cannot be read further is left. True
// when everything linked was visited: no index node or record failed to read and the visit
// was not stopped.
bool WalkLinkedRecords(SiteDatabase& database, const LinkedRecordVisitor& visit);

// Read lock. Hands every linked record to `callback` as WalkLinkedRecords visits it.
void EnumSites(SiteDatabase& database, SitedbHandle handle, SiteEnumCallback callback,
               void* context);

}  // namespace sitedb
