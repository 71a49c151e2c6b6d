// The port a request names, checked: a port outside 1-65535 is never cut down to 16 bits.
#pragma once

#include <string_view>

#include "UpqprtclExport.h"

// The port of an authority ("host", "host:port", "user@host:port", "[::1]:port"): `fallback`
// when it names none, 0 when its port is not a number from 1 to 65535.
UPQPRTCL_EXPORT int AuthorityPort(std::string_view authority, int fallback);
// The same for the authority of an absolute URL ("scheme://authority/path"); `fallback` for a
// URL without one.
UPQPRTCL_EXPORT int URLPort(std::string_view url, int fallback);
