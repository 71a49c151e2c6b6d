// The host and the port of a URL's authority or of a CONNECT target: "host:port", or
// "[address]:port" for an IPv6 address literal.
#pragma once

#include <string_view>

#include "UpqExport.h"

struct HostAndPort {
  // Without the brackets of an address literal.
  std::string_view host;
  // The text after the port's ':'; empty without one.
  std::string_view port;
};

// The host ends at the first ':', or, for a text that starts with '[', at the next ']', where
// only a ':' right after it starts a port.
UPQ_EXPORT HostAndPort SplitHostAndPort(std::string_view authority);
