/*
 * Parses a URL, then keeps the text the parser writes back. For a request the path is cleaned
 * afterwards inside that text and the parser set from it again, so parts and text still agree.
 */
#include "NormalizedUrl.h"

#include <cstring>

#include "DotSegments.h"
#include "LookupGuard.h"

namespace sitedb {

namespace {

std::string writtenBack(const webfilter::UrlParser& url) {
  char small[256];
  const int length = url.getUrl(small, static_cast<int>(sizeof small) - 1);
  // Up to 255 characters fit at the first call; a longer text is written again into a string of
  // the length returned.
  if (length < static_cast<int>(sizeof small)) return std::string(small, length);
  std::string text(length, '\0');
  url.getUrl(text.data(), length);
  return text;
}

}  // namespace

NormalizedUrl::NormalizedUrl(const char* url, UrlSource source) {
  if (source == UrlSource::kRequest && !IsLookupSafe(url)) url = nullptr;
  parser_.set(url, source == UrlSource::kStore ? 0 : webfilter::UrlParser::kDecode);
  text_ = writtenBack(parser_);
  if (source == UrlSource::kRequest) removeDotSegments();
}

void NormalizedUrl::removeDotSegments() {
  const char* path = parser_.path();
  if (parser_.host() == nullptr || path == nullptr) return;
  const std::string cleaned = webfilter::RemoveDotSegments(path);
  if (cleaned == path) return;
  // The text is [scheme ":"] "//" host path ..., and a host holds no '/'.
  const size_t hostStart = parser_.scheme() ? std::strlen(parser_.scheme()) + 1 : 0;
  const size_t pathStart = text_.find('/', hostStart + 2);
  text_.replace(pathStart, std::strlen(path), cleaned);
  // Parsed again as it stands: the escapes are decoded already.
  parser_.set(text_.c_str(), 0);
}

}  // namespace sitedb
