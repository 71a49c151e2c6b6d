#include "PageContext.h"

#include <vector>

#include "LinkAddress.h"
#include "ResolveUrl.h"

namespace {

// Mode of SitedbIsAllowed for a link found in a page (a requested page is 1).
constexpr uint32_t kLinkInPage = 0;

std::string Resolved(const std::string& base, const std::string& relative) {
  std::vector<char> output(1024);
  int length = webfilter::ResolveUrl(output.data(), static_cast<int>(output.size()), base.c_str(),
                                     relative.c_str());
  if (length >= static_cast<int>(output.size())) {
    output.resize(static_cast<size_t>(length) + 1);
    length = webfilter::ResolveUrl(output.data(), static_cast<int>(output.size()), base.c_str(),
                                   relative.c_str());
  }
  return std::string(output.data(), static_cast<size_t>(length));
}

}  // namespace

PageContext::PageContext(std::string_view pageUrl, SitedbHandle database,
                         std::optional<SitedbUserHandle> user, const SiteData& site)
    : base_(pageUrl), database_(database), user_(user), site_(site) {}

std::string PageContext::resolve(std::string_view value) const {
  return Resolved(base_, LinkAddress(value));
}

bool PageContext::linkAllowed(std::string_view value, std::string* resolved) const {
  *resolved = resolve(value);
  if (!user_) return true;
  return SitedbIsAllowed(database_, *user_, resolved->c_str(), nullptr, kLinkInPage) != 0;
}

void PageContext::setBase(std::string_view href) {
  if (baseSet_) return;
  base_ = resolve(href);
  baseSet_ = true;
}
