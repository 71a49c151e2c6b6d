// PageUser: the user list a page is decided with. In adult mode it is the active user's list,
// which the plug-in keeps open and shares between pages, looking the active user up again only
// when the database's folder changed: a change of user reaches the next page without a read of
// the settings store and the database for every page. Otherwise it is the list of start-up.
// A child's list that does not open, or no longer reads, refuses every page and tunnel until
// it reads again; the log says when it stops and when it starts reading.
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

  // None: no user list, everything is allowed. Ask unreadable() first.
  std::optional<SitedbUserHandle> handle() const;
  // The child's list cannot be read: every page and tunnel is refused.
  bool unreadable() const { return handle_ == kUnreadable; }

  // The handle of the user's list: -1 for the ids that mean no filtering or no user,
  // kUnreadable when the list does not open.
  static long long open(SitedbHandle database, uint32_t id);
  // Whether a list of open() still reads (-1, no list, does).
  static bool reads(long long list);
  // Closes a list of open(); -1 and kUnreadable hold nothing.
  static void close(SitedbHandle database, long long list);
  // Closes the kept list of the active user (at shut-down, before the database closes).
  static void forgetActiveUser();
  static constexpr long long kUnreadable = 0;

 private:
  // In adult mode: the share of the active user's list that keeps it open for the page.
  std::shared_ptr<const long long> active_;
  long long handle_;
};
