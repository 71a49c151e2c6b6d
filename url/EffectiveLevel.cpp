/*
 * Walks back from the path's end, passing `level` slashes, and reports where it stopped.
 */
#include "EffectiveLevel.h"

#include <cstring>

#include "UrlParser.h"

namespace webfilter {

UrlLevel EffectiveLevel(const UrlParser& url, int level) {
  if (url.scheme() == nullptr || url.host() == nullptr) return {-1, 0};
  const char* path = url.path();
  if (path == nullptr) return {0, 0};
  if (level < 0) level = 0;
  int counted = 0;
  for (int i = static_cast<int>(std::strlen(path)) - 1; i >= 0; --i) {
    if (path[i] != '/') continue;
    // For "/a/b/page", level 1 passes the '/' at 4 and stops at 2.
    if (counted == level) return {level, i};
    ++counted;
  }
  return {counted - 1, 0};
}

}  // namespace webfilter
