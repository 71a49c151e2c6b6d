// PageDecision: whether the child may see a page, and the allowed page filtered as its site's
// settings say: active content stripped and links to sites the child may not visit made inert.
#pragma once

#include <optional>
#include <string>

#include "PageUser.h"
#include "Sitedb.h"

class _DataBufferRead;
class _DataBufferWrite;

class PageDecision {
 public:
  // Asks the site database for the page (as a requested page) with the user's list; without
  // a list every page is allowed with nothing blocked, with a list that cannot be read none.
  PageDecision(std::string url, const PageUser& user);

  bool allowed() const { return site_.has_value(); }
  // The Content-Security-Policy value that backs the stripping up in the browser; empty when
  // the site blocks nothing.
  std::string securityPolicy() const;
  // Filters the whole body of an allowed page into `out`, flushes it and ends the data.
  void filter(_DataBufferRead& in, _DataBufferWrite& out) const;

 private:
  std::string url_;
  std::optional<SitedbUserHandle> user_;
  std::optional<SiteData> site_;
};
