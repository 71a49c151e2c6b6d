// A web site's default title made from its address: the scheme, a leading "www.", the page
// file name, the domain type (".com" and the like, from the "DomainTypes" setting) and the
// punctuation go, so "http://www.name.com/games/index.html" reads "name games".
#pragma once

#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// Writes the title into `out` (at most size − 1 bytes, cut at a UTF-8 character boundary,
// NUL-terminated; `out` is zero-filled first) and returns `out`; null for a null address.
JVWSSHARED_EXPORT char* MakeTitleFromUrl(const char* address, char* out, unsigned size);

// The address without `scheme` (when it begins with it, compared in lower case) and without
// a "www." that follows (also compared in lower case); the rest keeps its case.
JVWSSHARED_EXPORT std::string StripSchemeAndWww(const std::string& address,
                                                const std::string& scheme = "http://");

// The "DomainTypes" setting: suffixes to remove, separated by '^'.
JVWSSHARED_EXPORT std::string ReadDomainTypes();

// The host without the first suffix of the setting that ends it (matched on the lower-cased
// host, as the suffixes are written in lower case).
JVWSSHARED_EXPORT std::string RemoveDomainType(const std::string& host);

}  // namespace jv
