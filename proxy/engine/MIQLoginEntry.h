// MIQLoginEntry: a user the proxy login knows, by the credentials text of the Basic scheme
// (the Base64 text after "Basic") that the browser sends. A user logged out keeps the entry,
// flagged, until the next attempt with those credentials.
#pragma once

#include <string>

struct MIQLoginEntry {
  std::string credentials;
  std::string user;
  int loggedIn = 1;
};
