// NoProxyEntry: one host of the NoProxy list, optionally with a port and with '*' at either
// end of the host: "*.example.org", "intranet*", "*corp*", "10.1.2.3:8080", "[::1]:8080" (an
// IPv6 address literal in brackets). Host names are compared ignoring the case of ASCII
// letters.
#pragma once

#include "LiteString.h"
#include "UpqsocksExport.h"

class UPQSOCKS_EXPORT NoProxyEntry {
 public:
  explicit NoProxyEntry(const LiteString& text);

  // The text as it was given.
  const LiteString& text() const { return text_; }
  // Whether a connection to name and port goes direct: the ports agree (entry port 0: any)
  // and the name equals the host, or, with stars, starts with it (trailing star), ends with
  // it (leading star) or contains it (both).
  bool matches(const char* name, unsigned short port) const;
  // Equal in every parsed field.
  bool operator==(const NoProxyEntry& other) const;

 private:
  LiteString text_;
  // Lower-cased, without the port and the stars.
  LiteString host_;
  unsigned short port_ = 0;
  // The host's length before the trailing star was removed.
  int hostLength_ = 0;
  int leadingStar_ = 0;
  int trailingStar_ = 0;
};
