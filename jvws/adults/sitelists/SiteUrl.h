// What the desk takes as a web site's start page from outside (saved pages, site lists).
#pragma once

#include <cstddef>
#include <string_view>

namespace jv {

// The longest start page a site keeps.
constexpr size_t kMaxSiteUrl = 255;

// An http or https address (scheme in any letter case) with a host, at most kMaxSiteUrl
// characters, without control characters.
bool IsValidSiteUrl(std::string_view url);

}  // namespace jv
