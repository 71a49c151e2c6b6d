// PageContext: what the link handlers carry across the tags of one filtered page: the page's
// base address, the site database and user to ask about every link, the page's site settings
// and whether the anchor opened last was left as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Sitedb.h"

class PageContext {
 public:
  // `user`: the user's list of refused sites (0 when it did not open: only the database's
  // sites count); none when every link is allowed.
  PageContext(std::string_view pageUrl, SitedbHandle database, std::optional<SitedbUserHandle> user,
              const SiteData& site);

  bool formsBlocked() const { return site_.formsBlocked != 0; }
  bool scriptsBlocked() const { return site_.scriptsBlocked != 0; }
  bool hasUserList() const { return user_.has_value(); }

  // Resolves an attribute's value against the base address into `resolved` and tells whether
  // the child may follow it: a link found in a page that leads to a site of the database that
  // is not on the user's list.
  bool linkAllowed(std::string_view value, std::string* resolved) const;
  // The first base address given counts, resolved against the page's address; later ones are
  // ignored, as browsers ignore them.
  void setBase(std::string_view href);

  // Whether the anchor opened last was left as it was (true) or made inert.
  bool linkFlag() const { return linkFlag_; }
  void setLinkFlag(bool kept) { linkFlag_ = kept; }

 private:
  std::string resolve(std::string_view value) const;

  std::string base_;
  bool baseSet_ = false;
  SitedbHandle database_;
  std::optional<SitedbUserHandle> user_;
  SiteData site_;
  bool linkFlag_ = true;
};
