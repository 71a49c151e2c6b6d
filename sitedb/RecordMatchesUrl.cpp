#include "RecordMatchesUrl.h"

#include <string_view>

#include "AsciiCase.h"
#include "EffectiveLevel.h"
#include "SiteUrl.h"
#include "UrlKeys.h"
#include "UrlParser.h"

namespace sitedb {
namespace {

// The page itself: equal paths ignoring case, or one of them with one '/' more at its end.
bool samePage(std::string_view stored, std::string_view requested) {
  std::string_view shorter = stored.size() <= requested.size() ? stored : requested;
  std::string_view longer = stored.size() <= requested.size() ? requested : stored;
  if (longer.size() == shorter.size() + 1 && longer.back() == '/') longer.remove_suffix(1);
  return jv::equalsIgnoringAsciiCase(shorter, longer);
}

// The requested path lies in the stored path's directory that ends at `cut`: the same
// directory names, ignoring case, ended by a '/' (or by the end of the path) at the cut. The
// directory key that led here can be shared by another directory; the names cannot.
bool inDirectory(std::string_view stored, std::string_view requested, size_t cut) {
  return requested.size() >= cut &&
         jv::equalsIgnoringAsciiCase(requested.substr(0, cut), stored.substr(0, cut)) &&
         (requested.size() == cut || requested[cut] == '/');
}

}  // namespace

bool RecordMatchesUrl(const SiteRecord& record, const char* storedText,
                      const webfilter::UrlParser& requested, uint32_t flags) {
  const SiteData& data = record.data;
  if (data.accessCode == 0) return false;  // a placeholder covers nothing
  webfilter::UrlParser stored;
  stored.set(storedText, 0);
  if (!SameHost(stored, requested)) return false;
  const std::string_view storedPath = stored.path() ? stored.path() : "";
  const std::string_view requestedPath = requested.path() ? requested.path() : "";
  const bool requestedRoot = IsRootPath(requested.path());
  if (data.accessCode == 3 && (flags & kDirectoryPages) == 0) {
    return (IsRootPath(stored.path()) && requestedRoot) || samePage(storedPath, requestedPath);
  }
  const webfilter::UrlLevel level =
      webfilter::EffectiveLevel(stored, data.accessCode == 1 ? data.urlLevel : 0);
  if (level.level < 0) return false;
  const size_t cut = static_cast<size_t>(level.cut);
  const bool atRoot = (flags & kHostRoot) != 0 || cut <= 1;
  if (requestedRoot) return atRoot;
  if (data.accessCode == 1) return atRoot || inDirectory(storedPath, requestedPath, cut);
  // The page lies in that directory, not below it.
  return inDirectory(storedPath, requestedPath, cut) &&
         requestedPath.find('/', cut + 1) == std::string_view::npos;
}

}  // namespace sitedb
