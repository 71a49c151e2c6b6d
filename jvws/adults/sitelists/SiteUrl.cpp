#include "SiteUrl.h"

#include <algorithm>
#include <string>

#include "AsciiCase.h"
#include "UrlParser.h"

namespace jv {
namespace {

// The longest start page a site keeps.
constexpr size_t kMaxSiteUrlLength = 255;

}  // namespace

bool IsValidSiteUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxSiteUrlLength) return false;
  const bool control = std::any_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (control) return false;
  const std::string text(url);
  webfilter::UrlParser parser;
  parser.set(text.c_str(), 0);
  // The parser skips leading blanks; a start page has none.
  if (text.front() == ' ' || parser.scheme() == nullptr || parser.host() == nullptr) return false;
  const std::string_view scheme = parser.scheme();
  return equalsIgnoringAsciiCase(scheme, "http") || equalsIgnoringAsciiCase(scheme, "https");
}

}  // namespace jv
