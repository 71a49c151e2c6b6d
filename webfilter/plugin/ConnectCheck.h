// ConnectCheck: whether a tunnel to a host may open: some site of the database with that
// scheme and host must be one the child may visit.
#pragma once

#include <optional>
#include <string>

#include "Sitedb.h"

// `target` is the CONNECT request's "host:port".
bool tunnelAllowed(SitedbHandle database, std::optional<SitedbUserHandle> user,
                   const std::string& target);
