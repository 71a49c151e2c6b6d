// The one form of a request's path: what is kept is what nginx, a Windows server, a Java server
// and the site database all read as the same directory; the rest is refused.
#include <gtest/gtest.h>

#include <string>

#include "RequestPath.h"

namespace webfilter {
namespace {

constexpr const char* kRefused = "(refused)";

struct Case {
  const char* path;
  const char* normalized;  // kRefused when the path is refused
};

void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const std::optional<std::string> got = NormalizeRequestPath(c.path);
    EXPECT_EQ(got.value_or(kRefused), c.normalized) << c.path;
  }
}

TEST(RequestPathTest, KeepsWhatEveryReadingAgreesOn) {
  expectAll({
      {"/", "/"},
      {"/allowed/page.html", "/allowed/page.html"},
      {"/a/b/../c", "/a/c"},
      {"/a/./b/", "/a/b/"},
      {"/a/b/..", "/a/"},
      {"/../../a", "/a"},
      // Only escapes of unreserved characters are decoded; the others get upper-case digits.
      {"/%41%7e%2d/x/%2e%2E/b", "/A~-/b"},
      {"/a%2fb/c", "/a%2Fb/c"},
      {"/%e9t%C3%A9", "/%E9t%C3%A9"},
      {"/a%252F..%252F", "/a%252F..%252F"},
      // Slashes in a run name one directory for nginx and for the site database alike.
      {"/a//b///c/", "/a/b/c/"},
      // Parameters of the last segment; characters that need no escape stay as sent.
      {"/app/page.jsp;jsessionid=1", "/app/page.jsp;jsessionid=1"},
      {"/a|b^c[d]/@:!$&'()*+,=", "/a|b^c[d]/@:!$&'()*+,="},
      {"/a/..b/c./.x", "/a/..b/c./.x"},
  });
}

TEST(RequestPathTest, RefusesWhatReadingsDisagreeOn) {
  expectAll({
      // Dot segments beside an escaped slash, after decoding unreserved escapes.
      {"/allowed/%2F../forbidden/", kRefused},
      {"/allowed/%2f%2e%2e/forbidden/", kRefused},
      {"/allowed/..%2Fforbidden/notes.txt", kRefused},
      {"/allowed/%2F%2F../forbidden/", kRefused},
      {"/allowed/%5C../forbidden/", kRefused},
      {"/allowed/..\\forbidden/", kRefused},
      {"/allowed/.%2E%5Cforbidden/", kRefused},
      // A dot segment after an empty segment climbs one directory less for nginx.
      {"/allowed//../forbidden/", kRefused},
      {"/allowed/.//..//forbidden/", kRefused},
      {"/a//b/../..", kRefused},
      {"//../x", kRefused},
      // ...and after a segment that a server splits.
      {"/a/b%2Fc/../d", kRefused},
      // Backslashes, which Windows servers read as slashes and the site database does not.
      {"/a\\b/c", kRefused},
      {"/c%5cd", kRefused},
      // Dot segments that Java servers read before their parameters.
      {"/allowed/..;/forbidden/", kRefused},
      {"/allowed/.;x/forbidden/", kRefused},
      // Escaped separators beside a separator make an empty segment for nginx only.
      {"/a/%2Fb/", kRefused},
      {"/a/b%2F%2Fc", kRefused},
      {"/a/b%2F", kRefused},
      // The site database stops at the first ';', Java servers at the segment's end.
      {"/forbidden;x/page.html", kRefused},
      {"/forbidden;x%2Fpage.html", kRefused},
      // Broken escapes, and no path.
      {"/a%2", kRefused},
      {"/a%zz", kRefused},
      {"/%", kRefused},
      {"a/b", kRefused},
      {"", kRefused},
  });
}

}  // namespace
}  // namespace webfilter
