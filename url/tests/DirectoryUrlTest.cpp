/*
 * Checks how a directory level is turned into a cut in the path, and the directory URL written
 * from that cut. The first test looks at the level and cut alone, the second at the text
 * getDirectoryUrl() makes of them, and the last at its behaviour when the buffer is too small.
 * Level 0 is the page's own directory and larger levels climb until the root stops them.
 */
#include <gtest/gtest.h>

#include <string>

#include "EffectiveLevel.h"
#include "UrlParser.h"

namespace webfilter {
namespace {

TEST(EffectiveLevelTest, CountsDirectoriesFromThePathsEnd) {
  struct Case {
    const char* url;
    int level;
    int reached;
    // Characters of the path to keep, without the '/' that closes the directory.
    int cut;
  };
  // The slashes of "/a/b/c.html" stand at 0, 2 and 4, so levels 0, 1 and 2 cut at 4, 2 and 0, and
  // higher levels stay at 2. Each slash of a run counts: "/a//b" cuts at 3 and then at 2.
  const Case cases[] = {
      {"http://h/a/b/c.html", 0, 0, 4},
      {"http://h/a/b/c.html", 1, 1, 2},
      {"http://h/a/b/c.html", 2, 2, 0},
      {"http://h/a/b/c.html", 3, 2, 0},
      {"http://h/a/b/c.html", 9, 2, 0},
      {"http://h/a/b/", 0, 0, 4},
      {"http://h/a/b/", 1, 1, 2},
      {"http://h/a/b/", 2, 2, 0},
      {"http://h/", 0, 0, 0},
      {"http://h/", 3, 0, 0},
      {"http://h", 0, 0, 0},
      {"http://h", 4, 0, 0},
      {"http://h/a//b", 0, 0, 3},
      {"http://h/a//b", 1, 1, 2},
      // A negative level is the page's own directory.
      {"http://h/a/b/c.html", -1, 0, 4},
      {"http://h/a/b/c.html", -100, 0, 4},
      // Without scheme or host there are no levels.
      {"news:a/b", 0, -1, 0},
      {"//h/a/b", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " level " + std::to_string(c.level));
    UrlParser parser;
    parser.set(c.url, UrlParser::kDecode);
    const UrlLevel reached = EffectiveLevel(parser, c.level);
    EXPECT_EQ(reached.level, c.reached);
    EXPECT_EQ(reached.cut, c.cut);
  }
}

TEST(DirectoryUrlTest, WritesTheDirectoryAtTheLevelReached) {
  struct Case {
    const char* url;
    int level;
    int reached;
    const char* written;
  };
  // A URL without a path still gets its closing '/'. An empty scheme, as in "://h/a/b", counts as
  // a scheme here, while "news:comp/x" has no host and leaves an empty buffer.
  const Case cases[] = {
      {"http://h/a/b/c.html?q#f", 0, 0, "http://h/a/b/"},
      {"http://h/a/b/c.html", 1, 1, "http://h/a/"},
      {"http://h/a/b/c.html", 2, 2, "http://h/"},
      {"http://h/a/b/c.html", 5, 2, "http://h/"},
      {"http://h/a/b/", 0, 0, "http://h/a/b/"},
      {"HTTP://H:80", 0, 0, "http://h/"},
      {"ftp://h;p", 3, 0, "ftp://h;p/"},
      {"://h/a/b", 0, 0, "://h/a/"},
      {"news:comp/x", 0, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " level " + std::to_string(c.level));
    UrlParser parser;
    parser.set(c.url, UrlParser::kDecode);
    char buffer[64];
    // The limit leaves out the terminating zero, so it is one less than the buffer's size.
    EXPECT_EQ(parser.getDirectoryUrl(buffer, sizeof buffer - 1, c.level), c.reached);
    EXPECT_STREQ(buffer, c.written);
  }
}

TEST(DirectoryUrlTest, StaysInsideTheGivenLimit) {
  UrlParser parser;
  parser.set("http://example.org/a/b/c.html", 0);
  const std::string full = "http://example.org/a/b/";
  for (int limit = 0; limit <= static_cast<int>(full.size()); ++limit) {
    SCOPED_TRACE(limit);
    std::string buffer(full.size() + 4, '*');
    // The return value is the level, not a length, so it stays 0 however much of the text was cut.
    EXPECT_EQ(parser.getDirectoryUrl(buffer.data(), limit, 0), 0);
    EXPECT_EQ(buffer.substr(0, limit), full.substr(0, limit));
    EXPECT_EQ(buffer[limit], '\0');
    EXPECT_EQ(buffer.find_first_not_of('*', limit + 1), std::string::npos);
  }
}

}  // namespace
}  // namespace webfilter
