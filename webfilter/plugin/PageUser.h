// PageUser: the user list a page is decided with. In adult mode the active user is read again
// for the page and its list is closed with the page; otherwise it is the list of start-up.
#pragma once

#include <cstdint>
#include <optional>

#include "Sitedb.h"

class PageUser {
 public:
  PageUser();
  ~PageUser();
  PageUser(const PageUser&) = delete;
  PageUser& operator=(const PageUser&) = delete;

  // None: no user list, everything is allowed.
  std::optional<SitedbUserHandle> handle() const;

  // The handle of the user's list, -1 for the ids that mean no filtering or no user.
  static long long open(SitedbHandle database, uint32_t id);

 private:
  long long handle_;
  bool own_;
};
