// The site database's exports that work on URLs alone, without a database.
#pragma once

#include "Sitedb.h"

#ifdef __cplusplus
extern "C" {
#endif

// Compares the two URLs normalised (escapes decoded, scheme and host lower-cased, default port cut)
// byte by byte: -1, 0 or 1. Path, params, query and fragment keep their case.
SITEDB_API int SitedbCompareUrl(const char* first, const char* second);

// TRUE (1) when the URL, parsed as it stands, has a host and the scheme http, https or file; FALSE
// (0) otherwise.
SITEDB_API int SitedbIsValidUrl(const char* url);

#ifdef __cplusplus
}
#endif
