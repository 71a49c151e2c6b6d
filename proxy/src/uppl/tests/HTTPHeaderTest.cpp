/*
 * Checks the complete text of generated response heads, then the decision whether a browser counts
 * as modern from its identification. The heads contain the current date, so a hand-set clock has
 * to exist before a head is built. The browser decision takes either a plain string or a
 * _DocumentInfo, from whose request it gets the User-Agent.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ManualClock.h"
#include "_BrowserSupport.h"
#include "_DocumentInfo.h"
#include "_HTTPHeader.h"

namespace {

class HTTPHeaderTest : public testing::Test {
 protected:
  // Being a fixture member, it is in place before each test body and fixes the Date line at
  // 08:49:37.
  ManualClock clock{784111777};
};

TEST_F(HTTPHeaderTest, WithLengthAndNoCache) {
  _HTTPHeader head(12, "S", "text/html", 1);
  const char* expected =
      "HTTP/1.0 200 Ok\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\nServer: S\r\n"
      "Content-length: 12\r\nContent-type: text/html\r\nPragma: no-cache\r\n\r\n";
  EXPECT_STREQ(head.getHeader(), expected);
  // The length covers the whole head, including the blank line that ends it.
  EXPECT_EQ(head.length(), std::strlen(expected));
}

TEST_F(HTTPHeaderTest, WithoutLengthAndCacheable) {
  _HTTPHeader head("MIQ Proxy Server 3.0", "image/gif", 0);
  EXPECT_STREQ(head.getHeader(),
               "HTTP/1.0 200 Ok\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
               "Server: MIQ Proxy Server 3.0\r\nContent-type: image/gif\r\n\r\n");
}

struct BrowserCase {
  const char* identification;
  int modern;
};

class BrowserSupportTest : public testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserSupportTest, TellsModernBrowsers) {
  EXPECT_EQ(_BrowserSupport(GetParam().identification).isModernBrowser(), GetParam().modern);
}

// In these cases Mozilla counts as modern from major version 2 up. 10 must be read as a whole
// number, since its first digit alone would make it old. The User-Agent prefix is optional and
// matches in any case, but "Mozilla" itself needs its capital. A missing or overflowing version
// and a null text give 0.
INSTANTIATE_TEST_SUITE_P(Identifications, BrowserSupportTest,
                         testing::Values(BrowserCase{"User-Agent: Mozilla/3.01 (Win95; I)", 1},
                                         BrowserCase{"user-agent: Mozilla/2.0", 1},
                                         BrowserCase{"Mozilla/10.0 (X11; Linux)", 1},
                                         BrowserCase{"Mozilla/1.22 (compatible)", 0},
                                         BrowserCase{"Lynx/2.5 libwww-FM/2.14", 0},
                                         BrowserCase{"mozilla/4.0", 0}, BrowserCase{"Mozilla/", 0},
                                         BrowserCase{"Mozilla/99999999999999999999.0", 0},
                                         BrowserCase{"", 0}, BrowserCase{nullptr, 0}));

TEST(BrowserSupport, ReadsTheRequestsUserAgent) {
  _DocumentInfo info;
  info.setRequest("GET / HTTP/1.0\r\nUser-Agent: Mozilla/4.0 (compatible)\r\n\r\n");
  EXPECT_EQ(_BrowserSupport(&info).isModernBrowser(), 1);
  // The second request has no User-Agent, so the result drops to 0 instead of keeping the browser
  // of the first.
  info.setRequest("GET / HTTP/1.0\r\n\r\n");
  EXPECT_EQ(_BrowserSupport(&info).isModernBrowser(), 0);
}

}  // namespace
