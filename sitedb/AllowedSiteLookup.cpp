#include "AllowedSiteLookup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ChainSteps.h"
#include "IndexFile.h"
#include "RecordMatchesUrl.h"
#include "SiteChains.h"
#include "SiteDatabase.h"
#include "SiteUrl.h"

namespace sitedb {
namespace {

// The user's file lists the record, or cannot tell. Only records some user forbids are
// looked up.
bool isForbidden(const IndexFile* user, uint32_t recordId, const SiteRecord& record) {
  if (user == nullptr || record.forbiddenCount == 0) return false;
  uint32_t value;
  return user->lookup(recordId, value) != IndexTree::Presence::kAbsent;
}

// The prefix keys of the requested URL: the root's, each directory's, the whole path's.
class CandidateKeys {
 public:
  explicit CandidateKeys(const webfilter::UrlParser& url) {
    count_ = DirectoryPrefixKeys(url, fixed_, kFixed);
    if (count_ > kFixed) {
      more_.resize(static_cast<size_t>(count_));
      DirectoryPrefixKeys(url, more_.data(), count_);
    }
  }

  bool contains(uint32_t key) const {
    const uint32_t* keys = count_ > kFixed ? more_.data() : fixed_;
    return std::find(keys, keys + count_, key) != keys + count_;
  }

 private:
  static constexpr int kFixed = 32;
  uint32_t fixed_[kFixed];
  std::vector<uint32_t> more_;
  int count_;
};

}  // namespace

bool IsAllowed(SiteDatabase& database, const IndexFile* user, const char* url, SiteData* data,
               uint32_t flags) {
  // A user's list that cannot be read forbids everything until it reads again.
  if (user != nullptr && !user->readable()) return false;
  const SiteUrl requested(url, UrlSource::kRequest);
  if (requested.status() != SITEDB_DONE) return false;
  const HostSearch host = SearchHost(database, requested);
  if (host.result != HostSearch::kFound) return false;
  if (RecordMatchesUrl(host.record, requested.hostText().c_str(), requested.parts(),
                       flags | kHostRoot) &&
      !isForbidden(user, host.id, host.record)) {
    if (data != nullptr) *data = host.record.data;
    return true;
  }

  const CandidateKeys keys(requested.parts());
  bool allowed = false;
  SiteData deciding{};
  std::string text;
  WalkChain(database.records(), host.record.siteChain, &SiteRecord::siteChain,
            [&](uint32_t id, const SiteRecord& site) {
              if (!keys.contains(site.countOrDirectoryKey) || !ReadSiteText(database, site, text) ||
                  !RecordMatchesUrl(site, text.c_str(), requested.parts(), flags)) {
                return true;
              }
              allowed = !isForbidden(user, id, site);
              if (allowed) deciding = site.data;
              return true;
            });
  if (allowed && data != nullptr) *data = deciding;
  return allowed;
}

bool IsHostAllowed(SiteDatabase& database, const IndexFile* user, const char* url) {
  const SiteUrl requested(url, UrlSource::kRequest);
  if (requested.status() != SITEDB_DONE) return false;
  const HostSearch host = SearchHost(database, requested);
  if (host.result != HostSearch::kFound) return false;
  std::string text;
  auto opensAtItsUrl = [&](const SiteRecord& site) {
    return site.data.accessCode != 0 && ReadSiteText(database, site, text) &&
           IsAllowed(database, user, text.c_str(), nullptr, kDirectoryPages);
  };
  if (opensAtItsUrl(host.record)) return true;
  bool allowed = false;
  WalkChain(database.records(), host.record.siteChain, &SiteRecord::siteChain,
            [&](uint32_t, const SiteRecord& site) {
              allowed = opensAtItsUrl(site);
              return !allowed;
            });
  return allowed;
}

}  // namespace sitedb
