/*
 * Runs tables of URLs through the two exported functions, one comparing a pair and one judging a
 * single URL, and checks their plain int answers.
 */
#include <gtest/gtest.h>

#include "SitedbUrl.h"

namespace {

// Scheme and host fold case and port 80 drops out of http, but paths keep their case: 'A' is 65
// and 'a' is 97. Bytes compare as unsigned, so 0xE9 (233) comes after 'e' (101). Null counts as an
// empty text.
TEST(SitedbUrlTest, ComparesNormalisedUrls) {
  struct Case {
    const char* first;
    const char* second;
    int order;
  };
  const Case cases[] = {
      {"HTTP://Example.COM:80/Kids/", "http://example.com/Kids/", 0},
      {"http://h/%41", "http://h/A", 0},
      {"http://h/a", "http://h/A", 1},
      {"http://h/A", "http://h/a", -1},
      {"http://h/a", "http://h/a/", -1},
      {"http://h/a/", "http://h/a", 1},
      {"https://h/", "http://h/", 1},
      {"http://h:8080/", "http://h/", 1},
      {"http://h/\xe9", "http://h/e", 1},
      {"http://h/", nullptr, 1},
      {nullptr, nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer.
    SCOPED_TRACE(std::string(c.first ? c.first : "(null)") + " / " +
                 (c.second ? c.second : "(null)"));
    EXPECT_EQ(SitedbCompareUrl(c.first, c.second), c.order);
  }
}

// The delimiters must stand unescaped: %3A and %2F make neither a scheme nor a host.
TEST(SitedbUrlTest, ValidUrlsHaveAHostAndAWebOrFileScheme) {
  struct Case {
    const char* url;
    int valid;
  };
  const Case cases[] = {
      {"http://h/", 1},   {"HTTPS://H", 1},     {"file://server/x.htm", 1},
      {"ftp://h/", 0},    {"mailto://h", 0},    {"res://h/x", 0},
      {"gopher://h/", 0}, {"http:/x", 0},       {"file:/x.htm", 0},
      {"news:comp.x", 0}, {"//h/", 0},          {"://h/", 0},
      {"http%3A//h/", 0}, {"http:%2F%2Fh/", 0}, {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url ? c.url : "(null)");
    EXPECT_EQ(SitedbIsValidUrl(c.url), c.valid);
  }
}

}  // namespace
