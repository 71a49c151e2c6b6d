// A URL made ready for the site files: normalised, with the host key text (scheme "://"
// host) that names its host record and the host's two keys.
#pragma once

#include "NormalizedUrl.h"
#include "TextHash.h"
#include "UrlKeys.h"

namespace sitedb {

class SiteUrl {
 public:
  SiteUrl(const char* url, UrlSource source);
  SiteUrl(const SiteUrl&) = delete;
  SiteUrl& operator=(const SiteUrl&) = delete;

  // 0; 13 not a URL with a scheme and a host; 2 its scheme is not one the database stores.
  int status() const { return status_; }

  const webfilter::UrlParser& parts() const { return url_.parts(); }
  const std::string& text() const { return url_.text(); }
  const std::string& hostText() const { return host_.text; }
  HostKeyPair hostKeys() const { return keys_; }
  // The key of the whole normalised URL, kept in its site record.
  uint32_t siteKey() const { return HashText(text()); }
  // Its path is absent, empty or "/": the host record is the site.
  bool isRoot() const { return host_.root; }

 private:
  NormalizedUrl url_;
  HostKey host_;
  HostKeyPair keys_{};
  int status_;
};

// Both URLs have a scheme and a host, the same ignoring case: they name one host record.
bool SameHost(const webfilter::UrlParser& a, const webfilter::UrlParser& b);

}  // namespace sitedb
