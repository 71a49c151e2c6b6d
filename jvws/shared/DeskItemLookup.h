// The desk-item list as the children's records and the site-database gateway ask it: an item
// by its file name, the sites in list order. The desk's item list
// implements it and hands it over with SetDeskItemLookup; until then there is none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "JvwsSharedExport.h"

class CSite;

namespace jv {

class DeskItemLookup {
 public:
  virtual ~DeskItemLookup() = default;

  // True while the list holds no item (also when it could not be read).
  virtual bool IsEmpty() const = 0;
  // Whether an item's file is named `fileName`, ignoring case; for a site, `siteRecord` (when not
  // null) gets its record id in the site database, else 0.
  virtual bool FindItemByFileName(const std::string& fileName, uint32_t* siteRecord) const = 0;
  virtual std::vector<CSite*> GetSites() const = 0;
};

// The list the desk has made; null when none is set. The caller keeps it alive.
JVWSSHARED_EXPORT void SetDeskItemLookup(DeskItemLookup* lookup);
JVWSSHARED_EXPORT DeskItemLookup* GetDeskItemLookup();

}  // namespace jv
