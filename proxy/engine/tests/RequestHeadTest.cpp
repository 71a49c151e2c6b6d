// The engine's one reading of a request head: what it keeps, in which form, and what it refuses
// before any plug-in sees the request.
#include <gtest/gtest.h>

#include <string>

#include "RequestHead.h"
#include "RequestTarget.h"

namespace {

// Stands for an empty optional, so accepted and refused inputs share one column of expected texts.
// It differs from "", so an empty result cannot pass for a refusal.
constexpr const char* kRefused = "(refused)";

std::string shown(const std::optional<std::string>& text) {
  return text.value_or(kRefused);
}

// The input is a std::string because one of the heads contains a NUL byte, which would cut a C
// string short.
struct Case {
  std::string in;
  std::string out;  // kRefused when refused
};

// The version is "HTTP/1." and one digit, in capitals: 1.9 is read, 1.10 and 2.0 are not. A tab
// does not separate words, and a leading, doubled or trailing blank refuses the line. The method
// may contain '*' but not '(', and a DEL or a bare CR in the target is refused.
TEST(RequestHeadTest, RequestLineHasThreeWordsSeparatedByOneBlank) {
  struct LineCase {
    std::string line;
    bool read;
  };
  const LineCase cases[] = {
      {"GET http://h/ HTTP/1.1", true},
      {"CONNECT h:443 HTTP/1.0", true},
      {"M-SEARCH* /x HTTP/1.9", true},
      {"CONNECT\th:443 HTTP/1.1", false},
      {"CONNECT\t\th:443 HTTP/1.1", false},
      {" CONNECT h:443 HTTP/1.1", false},
      {"GET  /x HTTP/1.1", false},
      {"GET /x  HTTP/1.1", false},
      {"GET /x HTTP/1.1 ", false},
      {"GET /x\tHTTP/1.1", false},
      {"GET /x HTTP/2.0", false},
      {"GET /x http/1.1", false},
      {"GET /x HTTP/1.", false},
      {"GET /x HTTP/1.10", false},
      {"GET /x", false},
      {"GET", false},
      {"", false},
      {"G(T /x HTTP/1.1", false},
      {std::string("GET /a\x7F HTTP/1.1"), false},
      {std::string("GET /a\rb HTTP/1.1"), false},
  };
  for (const LineCase& c : cases) {
    std::optional<RequestHead::Line> line = RequestHead::parseLine(c.line);
    EXPECT_EQ(line.has_value(), c.read) << c.line;
  }
  std::optional<RequestHead::Line> line = RequestHead::parseLine("PUT /a?b HTTP/1.0");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->method, "PUT");
  EXPECT_EQ(line->target, "/a?b");
  EXPECT_EQ(line->version, "HTTP/1.0");
}

// The host comes back in lower case and the port without leading zeros, so "h:0443" gives "h:443".
// Ports run from 1 to 65535, and a number too long for an int must be refused, not wrap round into
// that range. An empty port is dropped where none is required and refused where one is. Brackets
// are for IPv6 addresses; an IPv4 address in them is refused.
TEST(RequestHeadTest, AuthorityIsOneHostAndAPort) {
  struct AuthorityCase {
    const char* text;
    bool portRequired;
    const char* out;
  };
  const AuthorityCase cases[] = {
      {"Example.TEST:443", true, "example.test:443"},
      {"h:0443", true, "h:443"},
      {"[::1]:8080", true, "[::1]:8080"},
      {"[FE80::1]", false, "[fe80::1]"},
      {"h", false, "h"},
      {"h:", false, "h"},
      {"_miq", false, "_miq"},
      {"h", true, kRefused},
      {"h:", true, kRefused},
      {"h:0", false, kRefused},
      {"h:65536", false, kRefused},
      {"h:99999999999", false, kRefused},
      {"h:80x", false, kRefused},
      {"h:+80", false, kRefused},
      {"a@h:443", true, kRefused},
      {"h:443/", true, kRefused},
      {"h:443?x", true, kRefused},
      {"h :443", true, kRefused},
      {"h%2e:443", true, kRefused},
      {":443", true, kRefused},
      {"", false, kRefused},
      {"[]:443", true, kRefused},
      {"[1.2.3.4]:443", true, kRefused},
      {"[::1", false, kRefused},
      {"[::1]x", false, kRefused},
      {"a:1:2", false, kRefused},
  };
  for (const AuthorityCase& c : cases)
    EXPECT_EQ(shown(RequestTarget::authority(c.text, c.portRequired)), c.out) << c.text;
}

TEST(RequestHeadTest, TargetIsNormalisedOnce) {
  const Case cases[] = {
      {"/a/b/../c?x=/../y", "/a/c?x=/../y"},
      {"HTTP://Host.Test:080/a", "http://host.test:80/a"},
      {"http://h", "http://h/"},
      {"http://h?q", "http://h/?q"},
      {"http://h:/a", "http://h/a"},
      {"http://h/allowed/%7Ekid/", "http://h/allowed/~kid/"},
      {"ftp://h/pub/", "ftp://h/pub/"},
      {"http://h/allowed/%2F../forbidden/", kRefused},
      {"http://h/allowed//../forbidden/", kRefused},
      {"http://user@h/", kRefused},
      {"http://h/a#f", kRefused},
      {"http:/h/a", kRefused},
      {"h/a", kRefused},
      {"*", kRefused},
      {"://h/", kRefused},
      {"1http://h/", kRefused},
      {"ht_tp://h/", kRefused},
      {"http://h%2F@x/", kRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(RequestTarget::normalize(c.in)), c.out) << c.in;
}

// Method names keep their case, yet "connect" is still read as a tunnel request, since "[::1]:443"
// would be refused as an ordinary target. With an absolute target the Host line may be absent or
// name another server; the target is kept and Host is not corrected. The blank line must be the
// end of the text, so a second one refuses the head.
TEST(RequestHeadTest, HeadKeepsItsLinesWithTheTargetInItsOneForm) {
  const Case cases[] = {
      // The target is rewritten, every header line stays as it came.
      {"GET HTTP://H/a/./b HTTP/1.1\r\nHost: other\r\nX:  y \r\n\r\n",
       "GET http://h/a/b HTTP/1.1\r\nHost: other\r\nX:  y \r\n\r\n"},
      {"GET /a HTTP/1.0\r\nhost:h:8080\r\n\r\n", "GET /a HTTP/1.0\r\nhost:h:8080\r\n\r\n"},
      {"get http://h/ HTTP/1.1\r\n\r\n", "get http://h/ HTTP/1.1\r\n\r\n"},
      {"CONNECT H:0443 HTTP/1.1\r\nHost: h:443\r\n\r\n",
       "CONNECT h:443 HTTP/1.1\r\nHost: h:443\r\n\r\n"},
      {"connect [::1]:443 HTTP/1.0\r\n\r\n", "connect [::1]:443 HTTP/1.0\r\n\r\n"},
      {"GET http://h/ HTTP/1.1\r\nX: caf\xC3\xA9\t!\r\n\r\n",
       "GET http://h/ HTTP/1.1\r\nX: caf\xC3\xA9\t!\r\n\r\n"},
      // Tunnels only to a host and a port.
      {"CONNECT h HTTP/1.1\r\n\r\n", kRefused},
      {"CONNECT https://h:443/ HTTP/1.1\r\n\r\n", kRefused},
      {"CONNECT a@h:443 HTTP/1.1\r\n\r\n", kRefused},
      {"CONNECT h:443:1 HTTP/1.1\r\n\r\n", kRefused},
      // The server of the origin form is its one valid Host line.
      {"GET /a HTTP/1.1\r\n\r\n", kRefused},
      {"GET /a HTTP/1.1\r\nHost:\r\n\r\n", kRefused},
      {"GET /a HTTP/1.1\r\nHost: a@h\r\n\r\n", kRefused},
      {"GET /a HTTP/1.1\r\nHost: h/x\r\n\r\n", kRefused},
      // Two Host lines, in any spelling, whatever the form.
      {"GET /a HTTP/1.1\r\nHost: h\r\nhost: h\r\n\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\r\nHost: h\r\nHOST: x\r\n\r\n", kRefused},
      {"CONNECT h:443 HTTP/1.1\r\nHost: h\r\nHost: h\r\n\r\n", kRefused},
      // Lines end only at CR LF; a name is a token; nothing is folded.
      {"GET http://h/ HTTP/1.1\r\nX: a\rHost: x\r\n\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\r\nX: a\nHost: x\r\n\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\nHost: x\r\n\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\r\nHost : x\r\n\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\r\nX: a\r\n b\r\n\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\r\nNo colon\r\n\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\r\n: x\r\n\r\n", kRefused},
      {std::string("GET http://h/ HTTP/1.1\r\nX: a\x01\r\n\r\n"), kRefused},
      {std::string("GET http://h/ HTTP/1.1\r\nX: a") + '\0' + "b\r\n\r\n", kRefused},
      // A head that has not ended is no head.
      {"GET http://h/ HTTP/1.1\r\n", kRefused},
      {"GET http://h/ HTTP/1.1\r\n\r\n\r\n", kRefused},
      {"\r\n\r\n", kRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(RequestHead::normalize(c.in)), c.out) << c.in;
}

}  // namespace
