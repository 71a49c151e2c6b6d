// What the site database says of an address for the active user, read afresh for each
// question: whether the user may visit it and what its site allows. The proxy decides plain
// HTTP pages itself; the browser asks for what the proxy cannot see inside an HTTPS tunnel.
#pragma once

#include <optional>
#include <string>

#include "Sitedb.h"

namespace jv {

// The covering site's data when the active user may visit `url`; none when not, or when there
// is no database. A user id that means no filtering allows everything (all zeros).
std::optional<SiteData> allowedSite(const std::string& url);

}  // namespace jv
