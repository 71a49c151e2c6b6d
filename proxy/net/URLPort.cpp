/*
 * Finds a port in a URL's authority: URLPort cuts the authority out and AuthorityPort parses it,
 * keeping an absent port (fallback) apart from a bad one (0).
 */
#include "URLPort.h"

int AuthorityPort(std::string_view authority, int fallback) {
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // Searching from the closing bracket skips an IPv6 address's own colons: "[::1]:70" gives 70.
  size_t hostEnd = authority.starts_with('[') ? authority.find(']') : 0;
  if (hostEnd == std::string_view::npos) return 0;
  size_t colon = authority.find(':', hostEnd);
  if (colon == std::string_view::npos) return fallback;
  std::string_view digits = authority.substr(colon + 1);
  if (digits.empty()) return fallback;
  long port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
    // Checked after each digit, so port cannot overflow on long input.
    if (port > 65535) return 0;
  }
  return port == 0 ? 0 : static_cast<int>(port);
}

int URLPort(std::string_view url, int fallback) {
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return fallback;
  url.remove_prefix(scheme + 3);
  return AuthorityPort(url.substr(0, url.find_first_of("/?#")), fallback);
}
