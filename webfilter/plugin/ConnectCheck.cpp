#include "ConnectCheck.h"

namespace {

// A CONNECT target is a host and a port: nothing that a URL parser would read as more.
bool plainTarget(const std::string& target) {
  constexpr const char* kHostAndPort =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_:[]";
  return !target.empty() && target.find_first_not_of(kHostAndPort) == std::string::npos;
}

}  // namespace

bool tunnelAllowed(SitedbHandle database, std::optional<SitedbUserHandle> user,
                   const std::string& target) {
  if (!user) return true;
  if (!plainTarget(target)) return false;
  // The database lower-cases the host and cuts the default port itself.
  const std::string origin = "https://" + target + "/";
  return SitedbIsHostAllowed(database, *user, origin.c_str()) != 0;
}
