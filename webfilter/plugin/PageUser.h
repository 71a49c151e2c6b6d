// PageUser: the user list a page is decided with. In adult mode it is the active user's list,
// which the plug-in keeps open and shares between pages, looking the active user up again only
// when the database's folder changed: a change of user reaches the next page without a read of
// the settings store and the database for every page. Otherwise it is the list of start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Sitedb.h"

class PageUser {
 public:
  PageUser();
  PageUser(const PageUser&) = delete;
  PageUser& operator=(const PageUser&) = delete;

  // None: no user list, everything is allowed.
  std::optional<SitedbUserHandle> handle() const;

  // The handle of the user's list, -1 for the ids that mean no filtering or no user.
  static long long open(SitedbHandle database, uint32_t id);
  // Closes the kept list of the active user (at shut-down, before the database closes).
  static void forgetActiveUser();

 private:
  // In adult mode: the share of the active user's list that keeps it open for the page.
  std::shared_ptr<const long long> active_;
  long long handle_;
};
