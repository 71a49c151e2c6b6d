/*
 * Copies a URL into one buffer and cuts it up there: separators are overwritten with zeros and the
 * six part pointers point between them, so parts own no memory and last only until the next set()
 * or the parser's end. set() clears the old state, fills the buffer, runs split() and, when
 * decoding, normalize(), which edits scheme and host in place. The append methods put the
 * separators back, and getUrl() and getDirectoryUrl() chain them through one running position that
 * keeps counting when the output is cut.
 */
#include "UrlParser.h"

#include <cstring>
#include <string_view>

#include "AppendBounded.h"
#include "EffectiveLevel.h"
#include "PercentDecode.h"

namespace webfilter {

namespace {

struct DefaultPort {
  const char* scheme;
  int port;
};

constexpr DefaultPort kDefaultPorts[] = {
    {"http", 80},  {"https", 443}, {"ftp", 21},   {"gopher", 70},
    {"nntp", 119}, {"telnet", 23}, {"wais", 210}, {"prospero", 1525},
};

// Looked up by the exact, lower-case name; 0 when the scheme has none.
int defaultPort(const char* scheme) {
  for (const DefaultPort& entry : kDefaultPorts) {
    if (std::strcmp(entry.scheme, scheme) == 0) return entry.port;
  }
  return 0;
}

bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isSchemeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '.' || c == '-';
}

void lowerCase(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

// Only a number, all digits, names a port: "80@other.example" after a user name's ':' does
// not, so a host that carries a user part is never cut to that user part.
bool isPort(const char* text, int port) {
  if (*text == '\0') return false;
  int value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    // Once value exceeds port it stops growing, so a long number cannot overflow, while the loop
    // still checks that the rest are digits. Against port 80, "080" gives 0, 8, 80 and matches;
    // "999" stays at 99 and does not.
    if (value <= port) value = value * 10 + (*text - '0');
  }
  return value == port;
}

char* nullWhenEmpty(char* part) {
  return *part == '\0' ? nullptr : part;
}

}  // namespace

int UrlParser::set(const char* text, int flags) {
  // The old copy goes before the new text is read, so `text` must not point into this parser's own
  // parts.
  heapCopy_.reset();
  text_ = builtIn_;
  text_[0] = '\0';
  scheme_ = host_ = path_ = params_ = query_ = fragment_ = nullptr;
  length_ = 0;
  empty_ = true;
  if (text == nullptr) return 0;

  const size_t size = std::strlen(text);
  // 255 characters and their zero just fill the built-in array; 256 need the heap. An escape only
  // shrinks when decoded, so the undecoded length is room enough for both branches.
  if (size >= kBuiltInSize) {
    heapCopy_.reset(new char[size + 1]);
    text_ = heapCopy_.get();
  }
  if (flags & kDecode) {
    // A decoded %00 counts in the length although the parts end at it.
    length_ = PercentDecode(text_, text);
  } else {
    std::memcpy(text_, text, size + 1);
    length_ = static_cast<int>(size);
  }
  split();
  if (flags & kDecode) normalize();
  return length_;
}

void UrlParser::split() {
  // The fragment is cut off first, so that no ':', '/', '?' or ';' inside it can be taken for a
  // separator below.
  if (char* hash = std::strchr(text_, '#')) {
    *hash = '\0';
    fragment_ = nullWhenEmpty(hash + 1);
  }

  char* rest = text_;
  char* schemeStart = text_;
  while (isSpace(*schemeStart)) ++schemeStart;
  char* schemeEnd = schemeStart;
  while (isSchemeCharacter(*schemeEnd)) ++schemeEnd;
  if (*schemeEnd == ':') {
    *schemeEnd = '\0';
    scheme_ = schemeStart;
    rest = schemeEnd + 1;
  }

  char* pathStart = rest;
  if (rest[0] == '/' && rest[1] == '/') {
    // The host moves two places left over the "//", so the path keeps its '/'.
    char* hostEnd = rest + 2 + std::strcspn(rest + 2, "/");
    const size_t hostLength = hostEnd - (rest + 2);
    // The ranges may overlap, hence memmove. In "//h/a" the 'h' moves to the front and its zero
    // lands on the second '/', so the '/' that starts the path survives.
    std::memmove(rest, rest + 2, hostLength);
    rest[hostLength] = '\0';
    host_ = nullWhenEmpty(rest);
    pathStart = hostEnd;
  }

  if (char* question = std::strchr(pathStart, '?')) {
    *question = '\0';
    query_ = nullWhenEmpty(question + 1);
  }
  if (char* semicolon = std::strchr(pathStart, ';')) {
    *semicolon = '\0';
    params_ = nullWhenEmpty(semicolon + 1);
  }
  path_ = nullWhenEmpty(pathStart);
  // Presence is judged by pointer, not by text: ":" alone gives an empty scheme and so is not
  // empty.
  empty_ = !scheme_ && !host_ && !path_ && !params_ && !query_ && !fragment_;
}

void UrlParser::normalize() {
  if (scheme_) lowerCase(scheme_);
  if (host_) lowerCase(host_);
  if (!scheme_ || !host_) return;
  const int port = defaultPort(scheme_);
  char* colon = std::strrchr(host_, ':');
  // In "[::80]" the text after the last ':' is "80]", which is no number, so an address literal is
  // not cut.
  if (port == 0 || colon == nullptr || !isPort(colon + 1, port)) return;
  *colon = '\0';
  // Nothing before the port ("http://:80/"): no host, as the split gives for "http:///".
  host_ = nullWhenEmpty(host_);
}

void UrlParser::appendScheme(char* output, int& position, int limit) const {
  // AppendBounded refuses a null scheme, which also drops the ':'; an empty scheme still writes
  // it.
  if (AppendBounded(output, scheme_, position, limit)) AppendBounded(output, ":", position, limit);
}

void UrlParser::appendHost(char* output, int& position, int limit) const {
  if (host_) AppendBounded(output, "//", position, limit);
  AppendBounded(output, host_, position, limit);
}

void UrlParser::appendPath(char* output, int& position, int limit) const {
  AppendBounded(output, path_, position, limit);
}

void UrlParser::appendParams(char* output, int& position, int limit) const {
  if (params_) AppendBounded(output, ";", position, limit);
  AppendBounded(output, params_, position, limit);
}

void UrlParser::appendQuery(char* output, int& position, int limit) const {
  if (query_) AppendBounded(output, "?", position, limit);
  AppendBounded(output, query_, position, limit);
}

void UrlParser::appendFragment(char* output, int& position, int limit) const {
  if (fragment_) AppendBounded(output, "#", position, limit);
  AppendBounded(output, fragment_, position, limit);
}

int UrlParser::getUrl(char* buffer, int limit) const {
  int position = 0;
  AppendBounded(buffer, "", position, limit);
  appendScheme(buffer, position, limit);
  appendHost(buffer, position, limit);
  appendPath(buffer, position, limit);
  appendParams(buffer, position, limit);
  appendQuery(buffer, position, limit);
  appendFragment(buffer, position, limit);
  return position;
}

int UrlParser::getDirectoryUrl(char* buffer, int limit, int level) const {
  int position = 0;
  // Terminates the buffer before the early return, so a caller that gets -1 finds an empty string.
  AppendBounded(buffer, "", position, limit);
  const UrlLevel reached = EffectiveLevel(*this, level);
  if (reached.level < 0) return -1;
  appendScheme(buffer, position, limit);
  appendHost(buffer, position, limit);
  // The cut leaves out the directory's last '/', which the next line adds, also when there is no
  // path. For "/a/b/c.html" at level 1 the cut is 2: "/a" and then "/".
  if (path_) AppendBounded(buffer, std::string_view(path_, reached.cut), position, limit);
  AppendBounded(buffer, "/", position, limit);
  return reached.level;
}

}  // namespace webfilter
