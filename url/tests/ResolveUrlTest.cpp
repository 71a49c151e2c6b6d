/*
 * Checks the joining of a link to its base page, case by case as base, relative and expected text.
 * The groups follow the choice made in resolving: whole parts taken from the relative URL, a
 * relative URL without a path, a relative path joined to the base directory, and the cleaning of
 * that joined path. The last test covers the size contract of the buffer form.
 */
#include <gtest/gtest.h>

#include <string>

#include "ResolveUrl.h"

namespace webfilter {
namespace {

std::string resolve(const char* base, const char* relative) {
  char output[256];
  const int length = ResolveUrl(output, sizeof output, base, relative);
  // A result cut to fit would report more than strlen finds, so this also fails any case that
  // outgrows the buffer.
  EXPECT_EQ(length, static_cast<int>(strlen(output)));
  return output;
}

struct Case {
  const char* base;
  const char* relative;
  const char* resolved;
};

// Taking the array by reference lets N be deduced, so each table can grow without a count.
template <size_t N>
void expectAll(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    // Null is a valid input for the function under test, but a std::string must not be built from
    // it.
    SCOPED_TRACE(std::string(c.base ? c.base : "(null)") + " + " +
                 (c.relative ? c.relative : "(null)"));
    EXPECT_EQ(resolve(c.base, c.relative), c.resolved);
  }
}

TEST(ResolveUrlTest, TakesWholePartsFromTheRelativeUrl) {
  const Case cases[] = {
      // No base, no relative URL, or a relative URL with its own scheme.
      {"", "x.htm", "x.htm"},
      {nullptr, "HTTP://H:80/A", "HTTP://H:80/A"},
      {"http://h/a", "", "http://h/a"},
      {"http://h/a", nullptr, "http://h/a"},
      {"", "", ""},
      {"http://h/a", "ftp://x/y", "ftp://x/y"},
      {"http://h/a", "mailto:someone", "mailto:someone"},
      {"http://h/a", ":x", ":x"},
      // A host of its own, or a path from the root.
      {"https://h/a?q", "//x/y;p?r#s", "https://x/y;p?r#s"},
      {"https://h/a?q", "//x", "https://x"},
      {"http://h/a/b?q#f", "/c;p?r#s", "http://h/c;p?r#s"},
      {"http://h/a/b", "/../x/./y", "http://h/../x/./y"},
  };
  expectAll(cases);
}

TEST(ResolveUrlTest, WithoutAPathKeepsTheBasePage) {
  // The base is kept up to the first part the relative URL brings, and what follows that part is
  // dropped: "?b" keeps ";x" but loses "#f", and ";y" loses "?a" as well.
  const Case cases[] = {
      {"http://h/d/p.htm?a", "#top", "http://h/d/p.htm?a#top"},
      {"ftp://h/d/p.htm?a", "?b", "ftp://h/d/p.htm?b"},
      {"http://h/d/p.htm;x?a#f", "?b", "http://h/d/p.htm;x?b"},
      {"http://h/d/p.htm;x?a#f", ";y", "http://h/d/p.htm;y"},
      {"http://h/d/p.htm;x?a#f", ";y?b#g", "http://h/d/p.htm;y?b#g"},
      {"http://h/d/p.htm;x?a#f", "#g", "http://h/d/p.htm;x?a#g"},
      {"http://h", "#g", "http://h#g"},
  };
  expectAll(cases);
}

TEST(ResolveUrlTest, JoinsRelativePathsToTheBaseDirectory) {
  // The base's last segment is replaced. "comp.x" has no '/', so its directory is empty and the
  // join gives "/y".
  const Case cases[] = {
      {"ftp://h/d/p.htm?a", "x.htm?b", "ftp://h/d/x.htm?b"},
      {"http://h/d/p.htm?a#f", "x;p#g", "http://h/d/x;p#g"},
      {"http://h/d/", "x", "http://h/d/x"},
      {"http://h", "x", "http://h/x"},
      {"http://h/p.htm", "x", "http://h/x"},
      {"news:comp.x", "y", "news:/y"},
      {"http:a/b", "c", "http:a/c"},
  };
  expectAll(cases);
}

TEST(ResolveUrlTest, CleansTheJoinedPath) {
  // From "/a/b/c", "../../../x" joins to "/a/b/../../../x"; two pairs cancel and the third ".."
  // has no name left, giving "/../x". Slash runs shrink before pairs are matched, so "x//../y"
  // loses its "x". Names such as "..." and "..x" are ordinary, and a query is left alone.
  const Case cases[] = {
      {"ftp://h/", "a//b/./c/../d", "ftp://h/a/b/d"},
      {"http://h/a/b/c", ".", "http://h/a/b/"},
      {"http://h/a/b/c", "./", "http://h/a/b/"},
      {"http://h/a/b/c", "./x/.", "http://h/a/b/x/"},
      {"http://h/a/b/c", "..", "http://h/a/"},
      {"http://h/a/b/c", "../", "http://h/a/"},
      {"http://h/a/b/c", "../x", "http://h/a/x"},
      {"http://h/a/b/c", "../../x", "http://h/x"},
      {"http://h/a/b/c", "../../../x", "http://h/../x"},
      {"http://h/a/b/c", "../../../../x", "http://h/../../x"},
      {"http://h/", "../x", "http://h/../x"},
      {"http://h/a/b/c", "x/..", "http://h/a/b/"},
      {"http://h/a/b/c", "x//../y", "http://h/a/b/y"},
      {"http://h/a/b/c", ".../x/..x/.x", "http://h/a/b/.../x/..x/.x"},
      {"http://h/a/b/c", "x///y//", "http://h/a/b/x/y/"},
      {"http://h/a//b/c", "x", "http://h/a/b/x"},
      {"http://h/a/b/c", "x?../y", "http://h/a/b/x?../y"},
      {"http:a/b", "../c", "http:/c"},
  };
  expectAll(cases);
}

TEST(ResolveUrlTest, ReportsTheLengthNeededAndStaysInsideTheBuffer) {
  const char* base = "http://example.org/dir/page.htm?q";
  const char* relative = "../other/x.htm#f";
  const std::string full = "http://example.org/other/x.htm#f";
  // The full text has 32 characters, so the sizes run from 0 to 33, the first that holds it with
  // its zero.
  for (int size = 0; size <= static_cast<int>(full.size()) + 1; ++size) {
    SCOPED_TRACE(size);
    std::string output(full.size() + 8, '*');
    EXPECT_EQ(ResolveUrl(output.data(), size, base, relative), static_cast<int>(full.size()));
    if (size > 0) {
      EXPECT_EQ(output.substr(0, size - 1), full.substr(0, size - 1));
      EXPECT_EQ(output[std::min<size_t>(size - 1, full.size())], '\0');
    }
    // At size 0 this is 0, so not even a terminating zero may have been written.
    const size_t used = std::min<size_t>(size, full.size() + 1);
    EXPECT_EQ(output.find_first_not_of('*', used), std::string::npos);
  }
}

}  // namespace
}  // namespace webfilter
