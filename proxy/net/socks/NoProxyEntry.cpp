/*
 * Parses one exception of the proxy list into a lower-cased host, a port and two star flags, and
 * tests connections against them.
 */
#include "NoProxyEntry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "AsciiLower.h"
#include "HostAndPort.h"

NoProxyEntry::NoProxyEntry(const LiteString& text) : text_(text) {
  HostAndPort split = SplitHostAndPort(text.getStr());
  std::string_view host = split.host;
  // No port text gives 0, which matches() takes as every port.
  port_ = static_cast<unsigned short>(std::atol(std::string(split.port).c_str()));
  if (host.starts_with('*')) {
    leadingStar_ = 1;
    host.remove_prefix(1);
  }
  // "*corp*" leaves "corp*" here, so the length kept is 5 while host_ becomes "corp".
  hostLength_ = static_cast<int>(host.size());
  if (host.ends_with('*')) {
    trailingStar_ = 1;
    host.remove_suffix(1);
  }
  host_ = asciiLower(host).c_str();
}

bool NoProxyEntry::matches(const char* name, unsigned short port) const {
  if (port_ != 0 && port_ != port) return false;
  std::string lowered = asciiLower(name ? name : "");
  std::string_view host = host_.getStr();
  if (lowered == host) return true;
  if (!leadingStar_ && !trailingStar_) return false;
  size_t found = lowered.find(host);
  if (found == std::string::npos) return false;
  // "intranet*" takes "intranet2", found at 0, but not "my-intranet", found at 3.
  if (trailingStar_ && !leadingStar_) return found == 0;
  if (trailingStar_) return true;
  // find gives only the first occurrence, so the tail is tested separately: "*.org" takes
  // "x.org.y.org".
  return !host.empty() && lowered.ends_with(host);
}

bool NoProxyEntry::operator==(const NoProxyEntry& other) const {
  return host_ == other.host_ && port_ == other.port_ && hostLength_ == other.hostLength_ &&
         leadingStar_ == other.leadingStar_ && trailingStar_ == other.trailingStar_;
}
