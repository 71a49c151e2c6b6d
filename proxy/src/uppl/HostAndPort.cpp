/*
 * Cuts an authority into two views of the caller's text, copying nothing and not checking the
 * port: "[::1]:80" gives "::1" and "80".
 */
#include "HostAndPort.h"

HostAndPort SplitHostAndPort(std::string_view authority) {
  if (size_t close = authority.find(']'); authority.starts_with('[') && close != authority.npos) {
    std::string_view rest = authority.substr(close + 1);
    return {authority.substr(1, close - 1), rest.starts_with(':') ? rest.substr(1) : ""};
  }
  size_t colon = authority.find(':');
  if (colon == std::string_view::npos) return {authority, ""};
  return {authority.substr(0, colon), authority.substr(colon + 1)};
}
