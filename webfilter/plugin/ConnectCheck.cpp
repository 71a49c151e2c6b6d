#include "ConnectCheck.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr uint32_t kRequestedPage = 1;

struct Search {
  SitedbHandle database;
  SitedbUserHandle user;
  std::string origin;  // "https://host" as the database stores it
  bool allowed = false;
};

// "https://host", lower-cased, without the default port.
std::string originOf(std::string target) {
  std::transform(target.begin(), target.end(), target.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (target.size() > 4 && target.compare(target.size() - 4, 4, ":443") == 0)
    target.resize(target.size() - 4);
  return "https://" + target;
}

int checkSite(const SiteInfo* info, const SiteData*, void* context) {
  auto* search = static_cast<Search*>(context);
  if (info->kind == SITEDB_KIND_PLACEHOLDER) return 1;
  uint32_t length = SitedbGetSiteUrlLength(search->database, info->recordId);
  std::vector<char> url(length + 1);
  if (SitedbGetSiteUrl(search->database, info->recordId, url.data(), length + 1) <= 0) return 1;
  std::string text(url.data());
  const std::string& origin = search->origin;
  bool sameOrigin = text.compare(0, origin.size(), origin) == 0 &&
                    (text.size() == origin.size() || text[origin.size()] == '/');
  SiteData data{};
  if (sameOrigin &&
      SitedbIsAllowed(search->database, search->user, text.c_str(), &data, kRequestedPage) != 0)
    search->allowed = true;
  return search->allowed ? 0 : 1;
}

}  // namespace

bool tunnelAllowed(SitedbHandle database, std::optional<SitedbUserHandle> user,
                   const std::string& target) {
  if (!user) return true;
  Search search{database, *user, originOf(target)};
  SitedbEnumSites(database, checkSite, &search);
  return search.allowed;
}
