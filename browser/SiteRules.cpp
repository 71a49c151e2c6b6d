#include "SiteRules.h"

#include "UserList.h"

namespace jv {

std::optional<SiteData> allowedSite(const std::string& url) {
  SitedbHandle database = SitedbOpenDatabase("Database");
  if (database == -1) return std::nullopt;
  std::optional<SiteData> site;
  uint32_t active = SitedbGetActiveUser(database);
  long long user = openUserList(database, active);
  if (active == SITEDB_USER_NO_FILTERING) {
    site = SiteData{};
  } else if (user > 0) {  // a list that does not open allows nothing
    SiteData data{};
    // Mode 1: the address is a page the browser asked for, not a link found in one.
    auto handle = static_cast<SitedbUserHandle>(user);
    if (SitedbIsAllowed(database, handle, url.c_str(), &data, 1)) site = data;
    SitedbCloseUser(database, handle);
  }
  SitedbCloseDatabase(database);
  return site;
}

}  // namespace jv
