// PageDecision: whether the child may see a page, and the allowed page filtered as its site's
// settings say: active content stripped and links to sites the child may not visit made inert.
#pragma once

#include <optional>
#include <string>

#include "PageUser.h"
#include "Sitedb.h"

class _DataBufferRead;
class _DataBufferWrite;

// How the filter reads the page's bytes.
struct PageReading {
  bool xml = false;     // a document of an XML type
  std::string charset;  // transcoded from this charset to UTF-8 first; empty: read as it is
};

class PageDecision {
 public:
  // Asks the site database for the page (as a requested page) with the user's list; without
  // a list every page is allowed with nothing blocked, with a list that cannot be read none.
  PageDecision(std::string url, const PageUser& user);

  bool allowed() const { return site_.has_value(); }
  // A document that the child may not visit as a page but gets as a part of another (an SVG
  // picture of another site) is filtered with everything that can run blocked.
  void blockEverything();
  // The Content-Security-Policy value that backs the stripping up in the browser; empty when
  // the site blocks nothing.
  std::string securityPolicy() const;
  // Filters the whole body of an allowed page into `out`, flushes it and ends the data.
  void filter(_DataBufferRead& in, _DataBufferWrite& out, const PageReading& reading) const;

 private:
  std::string url_;
  std::optional<SitedbUserHandle> user_;
  std::optional<SiteData> site_;
};
