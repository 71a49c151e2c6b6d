// PageUser: the user list a page is decided with. In adult mode the active user is read again
// for the page and its list is closed with the page; otherwise it is the list of start-up. A
// child's list that does not open, or no longer reads, refuses every page and tunnel until it
// reads again; the log says when it stops and when it starts reading.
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

  // None: no user list, everything is allowed. Ask unreadable() first.
  std::optional<SitedbUserHandle> handle() const;
  // The child's list cannot be read: every page and tunnel is refused.
  bool unreadable() const { return handle_ == kUnreadable; }

  // The handle of the user's list: -1 for the ids that mean no filtering or no user,
  // kUnreadable when the list does not open.
  static long long open(SitedbHandle database, uint32_t id);
  static constexpr long long kUnreadable = 0;

 private:
  long long handle_;
  bool own_;
};
