#include "ConnectCheck.h"

bool tunnelAllowed(SitedbHandle database, std::optional<SitedbUserHandle> user,
                   const std::string& url) {
  if (!user) return true;
  // The database lower-cases the host and cuts the default port itself.
  return SitedbIsHostAllowed(database, *user, url.c_str()) != 0;
}
