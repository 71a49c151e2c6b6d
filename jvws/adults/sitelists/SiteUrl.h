// What the desk takes as a web site's start page from outside (saved pages, site lists).
#pragma once

#include <string_view>

namespace jv {

// An http or https address (scheme in any letter case) with a host, at most 255
// characters, without control characters.
bool IsValidSiteUrl(std::string_view url);

}  // namespace jv
