#pragma once

#include <cstdint>
#include <string>

#include "Sitedb.h"

namespace sitedb {

class IndexFile;
class SiteDatabase;

// Read lock. Whether a site of the database covers the requested URL and the user (null:
// none) may visit it. The host record is tested first, as the root of its host; when it
// does not decide, every site record of the host whose directory key is one of the URL's
// prefix keys is tested, newest first, and the oldest one that covers the URL decides.
// `data` gets the deciding site's settings on a TRUE answer and is left alone otherwise.
// The URL must pass the requested-URL guard (NormalizedUrl, UrlSource::kRequest).
// `wholeDirectory`, when given, tells whether the answer holds for every URL of the same
// lookup directory (LookupDirectory): false for the root, where the host record may be a page
// of its own, and whenever the host has a site record that is a single page or lies outside
// the URL's directories. A user file that cannot be read refuses every site.
bool IsAllowed(SiteDatabase& database, const IndexFile* user, const char* url, SiteData* data,
               uint32_t flags, bool* wholeDirectory = nullptr);

// The key under which an answer that holds for a whole directory is kept: the URL as the lookup
// reads it (SiteUrl), scheme "://" host and its path up to the last '/'. Empty when the lookup
// does not read the URL as one with a stored scheme and a host.
std::string LookupDirectory(const char* url);

// Read lock. Whether some site of the URL's scheme and host (its port included) is one the
// user may visit: a site that IsAllowed lets the user open at its own URL. The host is found
// through the site index; no other host's records are read.
bool IsHostAllowed(SiteDatabase& database, const IndexFile* user, const char* url);

}  // namespace sitedb
