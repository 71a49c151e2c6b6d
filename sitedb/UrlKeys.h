// The keys the site database makes of a parsed URL. Each is a value of the text hash (TextHash.h)
// and is kept in the files, so these rules are part of the file format.
//
// - index key: HashTextBackward of the host key text (scheme "://" host); site index.
// - host-chain key: HashText of the host key text; host record.
// - site key: HashText of the normalised URL (NormalizedUrl); site record.
// - directory key: the path up to a site's directory at its level; site record.
// - prefix keys: one per directory of a requested path; the lookup matches them against directory
//   keys, so the directory key of a site equals the prefix key of the same directory in every URL
//   below it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace webfilter {
class UrlParser;
}

namespace sitedb {

// Scheme codes kept in a record. A scheme without a code is not stored.
enum SchemeCode : int32_t {
  kSchemeNotStored = 0,
  kSchemeHttp = 1,
  kSchemeHttps = 2,
  kSchemeFtp = 3,
  kSchemeMailto = 4,
  kSchemeFile = 5,
  kSchemeRes = 6,
};

// The code of a scheme name, ignoring case.
SchemeCode SchemeCodeOf(const char* scheme);

// A path that makes its URL the root of the host: absent, empty or "/".
bool IsRootPath(const char* path);

struct HostKey {
  SchemeCode scheme = kSchemeNotStored;
  std::string text;   // scheme "://" host, made only for a stored scheme
  bool root = false;  // the URL is the root of its host
};

// 0 with `key` made (check its scheme), or 1 when the URL has no scheme or no host.
int MakeHostKey(const webfilter::UrlParser& url, HostKey& key);

struct HostKeyPair {
  uint32_t index;  // the site index's key
  uint32_t chain;  // the host chain's key
};

HostKeyPair HostKeys(std::string_view hostKeyText);

// The key of the path's characters after its leading '/' up to the '/' that ends the directory
// `level` levels above the page's (EffectiveLevel). 0 for the root, and without scheme or host.
uint32_t DirectoryKey(const webfilter::UrlParser& url, int level);

// The keys of the root (0) and of each directory of the path, then of the whole path unless it ends
// in '/'. Their number; those beyond `capacity` are counted but not stored. None without scheme or
// host.
int DirectoryPrefixKeys(const webfilter::UrlParser& url, uint32_t* keys, int capacity);

}  // namespace sitedb
