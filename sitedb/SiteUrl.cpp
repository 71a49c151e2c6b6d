/*
 * Builds the host key and its two hash keys from a normalised URL, and compares the hosts of two
 * URLs.
 */
#include "SiteUrl.h"

#include "AsciiCase.h"
#include "Sitedb.h"

namespace sitedb {
namespace {

// A missing part matches nothing, not even another missing part.
bool samePart(const char* a, const char* b) {
  return a != nullptr && b != nullptr && jv::equalsIgnoringAsciiCase(a, b);
}

}  // namespace

SiteUrl::SiteUrl(const char* url, UrlSource source) : url_(url, source) {
  if (MakeHostKey(url_.parts(), host_) != 0) {
    status_ = SITEDB_NOT_A_URL;
  } else if (host_.scheme == kSchemeNotStored) {
    status_ = SITEDB_SCHEME_NOT_STORED;
  } else {
    status_ = SITEDB_DONE;
    // Made only with status 0; otherwise the keys stay zero, so check status() first.
    keys_ = HostKeys(host_.text);
  }
}

bool SameHost(const webfilter::UrlParser& a, const webfilter::UrlParser& b) {
  return samePart(a.scheme(), b.scheme()) && samePart(a.host(), b.host());
}

}  // namespace sitedb
