// A URL as the site database compares and keys it: parsed, then written back by the parser, so that
// spellings of one URL meet in one text. The written-back text is what the string file stores; the
// site key is its hash.
#pragma once

#include <string>

#include "UrlParser.h"

namespace sitedb {

enum class UrlSource {
  // Given by a caller to add, find, delete or compare: escapes decoded, scheme and host
  // lower-cased, a default port cut from the host.
  kCaller,
  // Read back from the string file: normalised when stored, so parsed as it stands. Decoding again
  // would turn a stored "%41" into "A" and make other keys than the stored ones.
  kStore,
  // Asked about by the allowed-site lookup: as kCaller, but refused (no parts) when IsLookupSafe
  // says no, and with the dot segments removed from its path, so that the keys name the page the
  // server will serve.
  kRequest,
};

class NormalizedUrl {
 public:
  NormalizedUrl(const char* url, UrlSource source);
  NormalizedUrl(const NormalizedUrl&) = delete;
  NormalizedUrl& operator=(const NormalizedUrl&) = delete;

  const webfilter::UrlParser& parts() const { return parser_; }
  const std::string& text() const { return text_; }

 private:
  void removeDotSegments();

  webfilter::UrlParser parser_;
  std::string text_;
};

}  // namespace sitedb
