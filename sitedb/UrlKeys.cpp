/*
 * Turns a parsed URL into the numbers the site database finds it by. MakeHostKey builds one text
 * per host, which HostKeys hashes in both directions. DirectoryKey hashes a site's directory and
 * DirectoryPrefixKeys the directories of a requested path; both must feed the hash the same
 * characters, or a stored site no longer matches requests below it.
 */
#include "UrlKeys.h"

#include "AsciiCase.h"
#include "EffectiveLevel.h"
#include "TextHash.h"
#include "UrlParser.h"

namespace sitedb {

namespace {

struct SchemeName {
  const char* name;
  SchemeCode code;
};

// In the order of how often sites use them.
constexpr SchemeName kSchemes[] = {
    {"http", kSchemeHttp}, {"https", kSchemeHttps}, {"file", kSchemeFile},
    {"res", kSchemeRes},   {"ftp", kSchemeFtp},     {"mailto", kSchemeMailto},
};

}  // namespace

SchemeCode SchemeCodeOf(const char* scheme) {
  for (const SchemeName& entry : kSchemes) {
    if (jv::equalsIgnoringAsciiCase(entry.name, scheme)) return entry.code;
  }
  return kSchemeNotStored;
}

bool IsRootPath(const char* path) {
  return path == nullptr || path[0] == '\0' || (path[0] == '/' && path[1] == '\0');
}

int MakeHostKey(const webfilter::UrlParser& url, HostKey& key) {
  if (url.scheme() == nullptr || url.host() == nullptr) return 1;
  key.scheme = SchemeCodeOf(url.scheme());
  key.text.clear();
  key.root = false;
  // Still 0: the URL has its scheme and host, but the scheme has no code. The text stays empty, so
  // the caller has to look at `scheme` before using it.
  if (key.scheme == kSchemeNotStored) return 0;
  key.text.append(url.scheme()).append("://").append(url.host());
  key.root = IsRootPath(url.path());
  return 0;
}

HostKeyPair HostKeys(std::string_view hostKeyText) {
  return {HashTextBackward(hostKeyText), HashText(hostKeyText)};
}

uint32_t DirectoryKey(const webfilter::UrlParser& url, int level) {
  const webfilter::UrlLevel reached = webfilter::EffectiveLevel(url, level);
  if (reached.level < 0 || IsRootPath(url.path())) return 0;
  // Every character counts here, a '/' before the cut too, as in the prefix keys.
  TextHash hash;
  for (int i = 1; i < reached.cut; ++i) hash.add(url.path()[i]);
  return hash.key();
}

int DirectoryPrefixKeys(const webfilter::UrlParser& url, uint32_t* keys, int capacity) {
  if (url.scheme() == nullptr || url.host() == nullptr) return 0;
  int count = 0;
  auto put = [&](uint32_t key) {
    // Counting goes on past the capacity so that a caller can enlarge its array to the returned
    // number and ask again.
    if (count < capacity) keys[count] = key;
    ++count;
  };
  put(0);
  const char* path = url.path();
  if (IsRootPath(path)) return count;
  TextHash hash;
  const char* c = path + 1;
  for (; *c != '\0'; ++c) {
    // The key is taken before the '/' goes in: "/a/b/c.html" gives 0, the hashes of "a" and "a/b"
    // and, after the loop, that of "a/b/c.html".
    if (*c == '/') put(hash.key());
    hash.add(*c);
  }
  if (c[-1] != '/') put(hash.key());
  return count;
}

}  // namespace sitedb
