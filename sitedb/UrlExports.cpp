// The exported functions that work on URLs alone.
#include <cstring>

#include "ExportGuard.h"
#include "NormalizedUrl.h"
#include "SitedbUrl.h"
#include "UrlKeys.h"

using sitedb::guarded;
using sitedb::NormalizedUrl;
using sitedb::UrlSource;

extern "C" {

int SitedbCompareUrl(const char* first, const char* second) {
  // Memory running out answers "different": never "equal" for URLs not compared.
  return guarded(-1, [&] {
    const NormalizedUrl a(first, UrlSource::kCaller);
    const NormalizedUrl b(second, UrlSource::kCaller);
    const int order = std::strcmp(a.text().c_str(), b.text().c_str());
    return (order > 0) - (order < 0);
  });
}

int SitedbIsValidUrl(const char* url) {
  return guarded(0, [&] {
    webfilter::UrlParser parser;
    parser.set(url, 0);
    if (parser.scheme() == nullptr || parser.host() == nullptr) return 0;
    const sitedb::SchemeCode code = sitedb::SchemeCodeOf(parser.scheme());
    return code == sitedb::kSchemeHttp || code == sitedb::kSchemeHttps ||
                   code == sitedb::kSchemeFile
               ? 1
               : 0;
  });
}

}  // extern "C"
