/*
 * Combines a base URL and a relative one into a single URL. Both are parsed, then scheme, host,
 * path, params, query and fragment are appended in that order, each taken from one of the two
 * according to what the relative URL gives. The appends share `position`, which counts the full
 * length even when the buffer is too small, so the std::string overload can learn the size from
 * one call and repeat it.
 */
#include "ResolveUrl.h"

#include <cstring>
#include <string>
#include <string_view>

#include "AppendBounded.h"
#include "UrlParser.h"

namespace webfilter {

namespace {

// Whether `path` holds the segment `dots` starting at `at`: it ends there or at a '/'.
bool isSegment(const std::string& path, size_t at, std::string_view dots) {
  return path.compare(at, dots.size(), dots) == 0 &&
         (at + dots.size() == path.size() || path[at + dots.size()] == '/');
}

void cleanPath(std::string& path) {
  size_t cursor = 0;
  while (cursor < path.size()) {
    if (path[cursor] != '/') {
      ++cursor;
    } else if (isSegment(path, cursor + 1, ".")) {
      // At the end of the path only the dot goes, so "/a/." keeps its closing '/' and becomes
      // "/a/".
      path.erase(cursor + 1, cursor + 2 == path.size() ? 1 : 2);
    } else if (isSegment(path, cursor + 1, "..")) {
      const size_t slash = cursor == 0 ? std::string::npos : path.rfind('/', cursor - 1);
      const size_t start = slash == std::string::npos ? 0 : slash + 1;
      const std::string_view segment(path.data() + start, cursor - start);
      if (segment.empty() || segment == "..") {
        ++cursor;  // nothing above to remove: the ".." stays
      } else {
        // In "/a/b/../c" this removes "b/..", leaving "/a//c"; the cursor goes back to the '/'
        // after "a", where the next round merges the two slashes.
        path.erase(start, cursor + 3 - start);
        cursor = slash == std::string::npos ? 0 : slash;
      }
    } else if (cursor + 1 < path.size() && path[cursor + 1] == '/') {
      path.erase(cursor + 1, path.find_first_not_of('/', cursor + 1) - (cursor + 1));
    } else {
      ++cursor;
    }
  }
}

// The base's directory (its path up to and including the last '/', or "/") and the relative
// path, cleaned.
std::string joinPaths(const char* basePath, const char* relativePath) {
  const char* lastSlash = basePath ? std::strrchr(basePath, '/') : nullptr;
  std::string path = lastSlash ? std::string(basePath, lastSlash + 1) : std::string("/");
  path += relativePath;
  cleanPath(path);
  return path;
}

}  // namespace

int ResolveUrl(char* output, int size, const char* base, const char* relative) {
  UrlParser b;
  UrlParser r;
  b.set(base, 0);
  r.set(relative, 0);
  // The last index is kept for the terminating zero; a size of 0 gives -1, with which nothing is
  // written.
  const int limit = size - 1;
  if (b.isEmpty()) return r.getUrl(output, limit);
  if (r.isEmpty()) return b.getUrl(output, limit);
  if (r.scheme()) return r.getUrl(output, limit);

  int position = 0;
  // Leaves a valid empty string even if none of the later appends adds anything.
  AppendBounded(output, "", position, limit);
  b.appendScheme(output, position, limit);
  if (r.host()) {
    r.appendHost(output, position, limit);
    r.appendPath(output, position, limit);
  } else {
    b.appendHost(output, position, limit);
    if (r.path() == nullptr) {
      // Only a fragment, query or params: the base's page with what the relative URL gives.
      b.appendPath(output, position, limit);
      // A later part replaces fewer of the base's: ";p" drops its params and query, "?q" only its
      // query, and "#f" keeps both. The base's fragment is not carried over.
      const UrlParser& params = r.params() ? r : b;
      const UrlParser& query = r.params() || r.query() ? r : b;
      params.appendParams(output, position, limit);
      query.appendQuery(output, position, limit);
      r.appendFragment(output, position, limit);
      return position;
    }
    if (r.path()[0] == '/') {
      r.appendPath(output, position, limit);
    } else {
      AppendBounded(output, joinPaths(b.path(), r.path()), position, limit);
    }
  }
  r.appendParams(output, position, limit);
  r.appendQuery(output, position, limit);
  r.appendFragment(output, position, limit);
  return position;
}

std::string ResolveUrl(const std::string& base, const std::string& relative) {
  std::string output(base.size() + relative.size() + 2, '\0');
  int length =
      ResolveUrl(output.data(), static_cast<int>(output.size()), base.c_str(), relative.c_str());
  // A length equal to the size is already too long, since the terminating zero needs a place as
  // well.
  if (length >= static_cast<int>(output.size())) {
    output.resize(static_cast<size_t>(length) + 1);
    length =
        ResolveUrl(output.data(), static_cast<int>(output.size()), base.c_str(), relative.c_str());
  }
  // Cuts off the terminating zero and any unused room.
  output.resize(static_cast<size_t>(length));
  return output;
}

}  // namespace webfilter
