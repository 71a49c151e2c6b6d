// PageContext: what the link handlers carry across the tags of one filtered page: the page's
// base address, the site database and user to ask about every link, the page's site settings,
// the filter (which knows whether a tag stands in HTML) and whether the anchor opened last was
// left as it was.
//
// The answers for the page's links are kept: an answer that holds for a whole directory (the
// database says so) under the directory's lookup key, any other under the link's address, so
// that a directory is looked up once per page. The lookups of one batch (the links of one input
// block) run under one read hold of the database, taken at the first lookup and ended by
// endBatch(), which the filter calls before anything that may wait.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Sitedb.h"

class HtmlTagFilter;

class PageContext {
 public:
  // `user`: the user's list of refused sites (0 when it did not open: only the database's
  // sites count); none when every link is allowed.
  PageContext(std::string_view pageUrl, SitedbHandle database, std::optional<SitedbUserHandle> user,
              const SiteData& site);
  // Ends the batch's read hold.
  ~PageContext();
  PageContext(const PageContext&) = delete;
  PageContext& operator=(const PageContext&) = delete;

  bool formsBlocked() const { return site_.formsBlocked != 0; }
  bool scriptsBlocked() const { return site_.scriptsBlocked != 0; }
  bool hasUserList() const { return user_.has_value(); }

  // Resolves an attribute's value against the base address into `resolved` and tells whether
  // the child may follow it: a link found in a page that leads to a site of the database that
  // is not on the user's list.
  bool linkAllowed(std::string_view value, std::string* resolved);
  // Ends the read hold of the current batch, if one was taken.
  void endBatch();
  // Database lookups and read holds taken so far.
  int lookups() const { return lookups_; }
  int holds() const { return holds_; }
  // The first base address given counts, resolved against the page's address; later ones are
  // ignored, as browsers ignore them.
  void setBase(std::string_view href);

  // Whether the anchor opened last was left as it was (true) or made inert, and whether it
  // was underlined when it was made inert.
  bool linkFlag() const { return linkFlag_; }
  void setLinkFlag(bool kept) { linkFlag_ = kept; }
  bool underlined() const { return underlined_; }
  void setUnderlined(bool on) { underlined_ = on; }

  // The filter whose handlers use this context; none: every tag stands in HTML.
  void setTagFilter(const HtmlTagFilter* filter) { filter_ = filter; }
  // Whether the tag being written stands in HTML for sure.
  bool inHtml() const;

 private:
  std::string resolve(std::string_view value) const;
  bool lookUp(const std::string& address);

  std::string base_;
  bool baseSet_ = false;
  SitedbHandle database_;
  std::optional<SitedbUserHandle> user_;
  SiteData site_;
  bool linkFlag_ = true;
  bool underlined_ = false;
  const HtmlTagFilter* filter_ = nullptr;
  std::unordered_map<std::string, bool> directories_;  // by lookup directory
  std::unordered_map<std::string, bool> pages_;        // by resolved address
  bool holding_ = false;
  int lookups_ = 0;
  int holds_ = 0;
};
