// UserList: opening a user's list of sites in the site database, shared by the filter plug-in
// and the browser.
#pragma once

#include <cstdint>

#include "Sitedb.h"

// The handle of the user's list, -1 for the ids that mean no filtering or no user. A list that
// does not open gives 0, the handle under which no site is allowed.
long long openUserList(SitedbHandle database, uint32_t id);
