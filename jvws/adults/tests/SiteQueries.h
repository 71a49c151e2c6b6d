// What the desk items and the site database say of a site's address, read back by the tests of
// the sites page, the site chooser and the site-list import.
#pragma once

#include <optional>
#include <string>

#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "CSiteDatabase.h"

namespace jv::test {

// The site of the desk items whose address is `url`; null when none.
inline CSite* DeskSiteAt(CJoyvaleApp& app, const std::string& url) {
  for (CSite* site : app.GetDeskItemList()->GetSites()) {
    if (site->GetUrl() == url) return site;
  }
  return nullptr;
}

// What the site database holds for `url`; none when it has no site there.
inline std::optional<SiteData> StoredSite(const std::string& url) {
  uint32_t record = 0;
  SiteData data{};
  if (SitedbFindSite(TheSiteDatabase().GetHandle(), url.c_str(), &record, &data) != 0) {
    return std::nullopt;
  }
  return data;
}

}  // namespace jv::test
