// Whether one stored site covers a requested URL, by the site's access code:
//   1  the site's directory at its URL directory level, and everything below it;
//   2  the pages of the site's own directory, nothing below it;
//   3  the page itself (with kDirectoryPages, as 2).
// The stored URL's scheme and host must be the requested one's, ignoring case.
#pragma once

#include <cstdint>

#include "SiteRecord.h"

namespace webfilter {
class UrlParser;
}

namespace sitedb {

// A page-only site covers the pages of its own directory (the filter passes it for a page
// it is about to deliver).
constexpr uint32_t kDirectoryPages = 1;
// The site's directory counts as the root: the host record is tested with the host key text
// in place of its stored URL.
constexpr uint32_t kHostRoot = 16;

// `storedText` is the record's URL, normalised when it was stored; `requested` the parsed,
// normalised requested URL.
bool RecordMatchesUrl(const SiteRecord& record, const char* storedText,
                      const webfilter::UrlParser& requested, uint32_t flags);

}  // namespace sitedb
