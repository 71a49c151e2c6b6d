#include "SiteRules.h"

namespace jv {

std::optional<SiteData> allowedSite(const std::string& url) {
  SitedbHandle database = SitedbOpenDatabase("Database");
  if (database == -1) return std::nullopt;
  std::optional<SiteData> site;
  uint32_t active = SitedbGetActiveUser(database);
  if (active == SITEDB_USER_NO_FILTERING) {
    site = SiteData{};
  } else if (active != SITEDB_USER_NONE) {
    if (SitedbUserHandle user = SitedbOpenUser(database, active)) {
      SiteData data{};
      if (SitedbIsAllowed(database, user, url.c_str(), &data, 0)) site = data;
      SitedbCloseUser(database, user);
    }
  }
  SitedbCloseDatabase(database);
  return site;
}

}  // namespace jv
