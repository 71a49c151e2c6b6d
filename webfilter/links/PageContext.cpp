/*
 * Resolves each link against the base address and answers it from two maps before asking the
 * database. The read hold is taken at the first miss and lasts until endBatch() or the destructor.
 * A base set later changes only how the links after it resolve.
 */
#include "PageContext.h"

#include <vector>

#include "HtmlTagFilter.h"
#include "LinkAddress.h"
#include "ResolveUrl.h"

namespace {

// Mode of SitedbIsAllowed for a link found in a page (a requested page is 1).
constexpr uint32_t kLinkInPage = 0;

// The address's lookup directory; empty when the database keys it by no directory.
std::string LookupDirectory(const std::string& address) {
  char small[512];
  uint32_t length = SitedbLookupDirectory(address.c_str(), small, sizeof small);
  // The reported length counts the ending null, hence length - 1. A directory longer than the 512
  // bytes is fetched again into a buffer of that length.
  if (length <= sizeof small) return length == 0 ? std::string() : std::string(small, length - 1);
  std::string large(length, '\0');
  SitedbLookupDirectory(address.c_str(), large.data(), length);
  large.resize(length - 1);
  return large;
}

}  // namespace

PageContext::PageContext(std::string_view pageUrl, SitedbHandle database,
                         std::optional<SitedbUserHandle> user, const SiteData& site)
    : base_(pageUrl), database_(database), user_(user), site_(site) {}

PageContext::~PageContext() {
  endBatch();
}

std::string PageContext::resolve(std::string_view value) const {
  return webfilter::ResolveUrl(base_, LinkAddress(value));
}

bool PageContext::linkAllowed(std::string_view value, std::string* resolved) {
  *resolved = resolve(value);
  // Without a user list `resolved` is filled all the same, but the database is never asked.
  if (!user_) return true;
  return lookUp(*resolved);
}

bool PageContext::lookUp(const std::string& address) {
  if (auto page = pages_.find(address); page != pages_.end()) return page->second;
  const std::string directory = LookupDirectory(address);
  if (auto kept = directories_.find(directory); kept != directories_.end()) return kept->second;
  if (!holding_) {
    SitedbBeginRead();
    holding_ = true;
    ++holds_;
  }
  int wholeDirectory = 0;
  const bool allowed = SitedbIsAllowedInDirectory(database_, *user_, address.c_str(), nullptr,
                                                  kLinkInPage, &wholeDirectory) != 0;
  ++lookups_;
  // An empty directory stands for many unrelated addresses, so an answer kept under it would be
  // given to all of them.
  if (wholeDirectory && !directory.empty()) {
    directories_.emplace(directory, allowed);
  } else {
    pages_.emplace(address, allowed);
  }
  return allowed;
}

bool PageContext::inHtml() const {
  return !filter_ || filter_->inHtml();
}

void PageContext::endBatch() {
  if (!holding_) return;
  SitedbEndRead();
  holding_ = false;
}

void PageContext::setBase(std::string_view href) {
  if (baseSet_) return;
  base_ = resolve(href);
  baseSet_ = true;
}
