// A URL split into the six parts of the generic syntax (scheme, host, path, params, query,
// fragment) inside the parser's own copy of the text.
//
// The filter plug-in resolves links with it, and the site database and the desk parse every
// URL they key or show with it: stored keys depend on each byte of what it does, so there is
// this one parser and no other.
//
// Splitting (with kDecode, %-escapes are decoded first, so an escaped '/', '?' or '#' splits):
// - the first '#' ends the text; the fragment follows it;
// - after leading white space, a run of letters, digits, '+', '.' and '-' ended by ':' is the
//   scheme (an empty run gives an empty, not an absent, scheme);
// - after "//" the host runs to the next '/' only, so it keeps a '?' or ';' met before one;
// - the first '?' after the host ends the path and the first ';' before it ends the path too;
// - a part that would be empty is absent (null), except the scheme.
#pragma once

#include <memory>

namespace webfilter {

class UrlParser {
 public:
  // Flag of set(): decode %-escapes before the split and normalise after it (lower-case
  // scheme and host, cut the scheme's default port from the host).
  static constexpr int kDecode = 1;

  UrlParser() = default;
  UrlParser(const UrlParser&) = delete;
  UrlParser& operator=(const UrlParser&) = delete;

  // Parses `text` afresh; a null text gives no parts. The length of the copy (after decoding).
  int set(const char* text, int flags);

  // The parts, each null when absent. The path keeps its leading '/'.
  const char* scheme() const { return scheme_; }
  const char* host() const { return host_; }
  const char* path() const { return path_; }
  const char* params() const { return params_; }
  const char* query() const { return query_; }
  const char* fragment() const { return fragment_; }
  int length() const { return length_; }
  // All six parts are absent.
  bool isEmpty() const { return empty_; }

  // Each appends one part with its separator through AppendBounded ("scheme:", "//host",
  // the path, ";params", "?query", "#fragment"); nothing when the part is absent.
  void appendScheme(char* output, int& position, int limit) const;
  void appendHost(char* output, int& position, int limit) const;
  void appendPath(char* output, int& position, int limit) const;
  void appendParams(char* output, int& position, int limit) const;
  void appendQuery(char* output, int& position, int limit) const;
  void appendFragment(char* output, int& position, int limit) const;

  // Writes all parts back into `buffer`, which holds limit + 1 bytes: the full length, which
  // may exceed what was written.
  int getUrl(char* buffer, int limit) const;
  // Writes scheme, host and the path up to the directory `level` levels above the page's
  // own, ending in '/', into `buffer` (limit + 1 bytes): the level reached, or -1 without
  // scheme or host.
  int getDirectoryUrl(char* buffer, int limit, int level) const;

 private:
  static constexpr int kBuiltInSize = 256;

  void split();
  void normalize();

  char* scheme_ = nullptr;
  char* host_ = nullptr;
  char* path_ = nullptr;
  char* params_ = nullptr;
  char* query_ = nullptr;
  char* fragment_ = nullptr;
  char* text_ = builtIn_;
  std::unique_ptr<char[]> heapCopy_;  // for texts of kBuiltInSize characters or more
  char builtIn_[kBuiltInSize] = {};
  int length_ = 0;
  bool empty_ = true;
};

}  // namespace webfilter
