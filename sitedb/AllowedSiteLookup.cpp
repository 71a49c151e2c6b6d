#include "AllowedSiteLookup.h"

#include <algorithm>
#include <cstring>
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
    const char* path = url.path();
    directories_ = IsRootPath(path) || path[std::strlen(path) - 1] == '/' ? count_ : count_ - 1;
  }

  bool contains(uint32_t key) const { return std::find(keys(), keys() + count_, key) != end(); }
  // One of the keys of the root and the directories, which every URL of the URL's directory
  // shares (the whole path's key is the URL's own).
  bool sharedByDirectory(uint32_t key) const {
    return std::find(keys(), keys() + directories_, key) != keys() + directories_;
  }

 private:
  const uint32_t* keys() const { return count_ > kFixed ? more_.data() : fixed_; }
  const uint32_t* end() const { return keys() + count_; }

  static constexpr int kFixed = 32;
  uint32_t fixed_[kFixed];
  std::vector<uint32_t> more_;
  int count_;
  int directories_;
};

}  // namespace

bool IsAllowed(SiteDatabase& database, const IndexFile* user, const char* url, SiteData* data,
               uint32_t flags, bool* wholeDirectory) {
  bool whole = false;
  if (wholeDirectory == nullptr) wholeDirectory = &whole;
  *wholeDirectory = false;
  // A user's list that cannot be read forbids everything until it reads again.
  if (user != nullptr && !user->readable()) return false;
  const SiteUrl requested(url, UrlSource::kRequest);
  if (requested.status() != SITEDB_DONE) return false;
  // A host record that is a page covers the root only; every other answer of the host record
  // depends on the directory alone.
  *wholeDirectory = !IsRootPath(requested.parts().path());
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
              // Another page of the directory could meet a site that this URL does not: one
              // keyed by that page's path, or a page-only site.
              if (!keys.sharedByDirectory(site.countOrDirectoryKey) || site.data.accessCode == 3) {
                *wholeDirectory = false;
              }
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

std::string LookupDirectory(const char* url) {
  const SiteUrl requested(url, UrlSource::kRequest);
  if (requested.status() != SITEDB_DONE) return {};
  const std::string_view path = requested.parts().path() ? requested.parts().path() : "/";
  return requested.hostText() + std::string(path.substr(0, path.rfind('/') + 1));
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
