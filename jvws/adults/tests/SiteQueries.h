// What the desk items and the site database say of a site's address, read back by the adults'
// tests; and sites written ready-made.
#pragma once

#include <optional>
#include <string>

#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskItemFiles.h"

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

// Whether the site database lets its user `userId` open `url`.
inline bool UserMayOpen(int userId, const std::string& url) {
  const SitedbHandle db = TheSiteDatabase().GetHandle();
  const SitedbUserHandle user = SitedbOpenUser(db, uint32_t(userId));
  SiteData data;
  const bool allowed = SitedbIsAllowed(db, user, url.c_str(), &data, 0) != 0;
  SitedbCloseUser(db, user);
  return allowed;
}

// A site of the base list whose record the site database has already, as the adults' pages
// leave one, written in one go (a desk of many sites is ready at once): address
// http://<name>.exemple.fr/, title `name`, place `order`.
inline void WriteStoredSiteItem(const std::string& name, int order) {
  const std::string url = "http://" + name + ".exemple.fr/";
  const SiteData data = {1, 0, 1, 1, 0, 0};  // a new site's defaults
  uint32_t record = 0;
  ASSERT_EQ(SitedbAddSite(TheSiteDatabase().GetHandle(), url.c_str(), &data, &record), 0);
  WriteItemFile("Raccourci vers " + name + ".url",
                "[InternetShortcut]\nURL=" + url + "\n[SiteSettings]\nTitle=" + name + "\nOrder=" +
                    std::to_string(order) + "\nDBRecordID=" + std::to_string(record) + "\n");
}

}  // namespace jv::test
