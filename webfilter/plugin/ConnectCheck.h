// ConnectCheck: whether a tunnel to a host may open: some site of the database with that
// scheme and host must be one the child may visit.
#pragma once

#include <optional>
#include <string>

#include "Sitedb.h"

// `url` is the CONNECT request's URL as the engine hands it on ("https://host:port/"), made from
// a target that the engine's reading of the head took for a host and a port.
bool tunnelAllowed(SitedbHandle database, std::optional<SitedbUserHandle> user,
                   const std::string& url);
