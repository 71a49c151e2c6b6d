/*
 * Pins down what the URL parser does byte by byte: the split into parts, decoding before it,
 * normalising after it, the handling of the copy's memory and the writing back. Most tests walk a
 * table, parse each URL and compare parts through expectParts(), which tells an absent part from
 * an empty one. Several reuse one parser for many texts on purpose, so that state left over from
 * an earlier set() would show. The last test ties the pieces together: a normalised text, written
 * and parsed again without decoding, must give the same parts.
 */
#include <gtest/gtest.h>

#include <string>

#include "UrlParser.h"

namespace webfilter {
namespace {

constexpr int kDecode = UrlParser::kDecode;

// A part as the tests compare it: absent parts show as "(null)", which no case uses as text.
std::string show(const char* part) {
  // A std::string must not be built from a null pointer, and absent parts are null.
  return part ? part : "(null)";
}

// The expected parts in the order they have in a URL. Null means absent, while "" is a part that
// is present and empty, which only a scheme can be.
struct Parts {
  const char* scheme;
  const char* host;
  const char* path;
  const char* params;
  const char* query;
  const char* fragment;
};

void expectParts(const UrlParser& parser, const Parts& want) {
  EXPECT_EQ(show(parser.scheme()), show(want.scheme));
  EXPECT_EQ(show(parser.host()), show(want.host));
  EXPECT_EQ(show(parser.path()), show(want.path));
  EXPECT_EQ(show(parser.params()), show(want.params));
  EXPECT_EQ(show(parser.query()), show(want.query));
  EXPECT_EQ(show(parser.fragment()), show(want.fragment));
}

struct SplitCase {
  const char* url;
  int flags;
  Parts parts;
};

TEST(UrlParserTest, SplitsIntoSixParts) {
  const SplitCase cases[] = {
      {"ftp://Host:21/a;p?q#f", kDecode, {"ftp", "host", "/a", "p", "q", "f"}},
      {"ftp://Host:21/a;p?q#f", 0, {"ftp", "Host:21", "/a", "p", "q", "f"}},
      {"news:comp.x", 0, {"news", nullptr, "comp.x", nullptr, nullptr, nullptr}},
      {"http://h", 0, {"http", "h", nullptr, nullptr, nullptr, nullptr}},
      {"http://h/", 0, {"http", "h", "/", nullptr, nullptr, nullptr}},
      {"http:///x", 0, {"http", nullptr, "/x", nullptr, nullptr, nullptr}},
      {"http:/x//y", 0, {"http", nullptr, "/x//y", nullptr, nullptr, nullptr}},
      {"//h/x", 0, {nullptr, "h", "/x", nullptr, nullptr, nullptr}},
      {"/a/b.htm", 0, {nullptr, nullptr, "/a/b.htm", nullptr, nullptr, nullptr}},
      {"#top", 0, {nullptr, nullptr, nullptr, nullptr, nullptr, "top"}},
      {"?q", 0, {nullptr, nullptr, nullptr, nullptr, "q", nullptr}},
      // The host ends only at a '/': what comes before one stays in the host.
      {"http://h?q", 0, {"http", "h?q", nullptr, nullptr, nullptr, nullptr}},
      {"http://h;p?q/x?y", 0, {"http", "h;p?q", "/x", nullptr, "y", nullptr}},
      {"http://h#f", 0, {"http", "h", nullptr, nullptr, nullptr, "f"}},
      // The first '#', the first '?' before it and the first ';' before that.
      {"http://h/a;b;c?d?e#f#g", 0, {"http", "h", "/a", "b;c", "d?e", "f#g"}},
      {"http://h/a?b;c", 0, {"http", "h", "/a", nullptr, "b;c", nullptr}},
      {"http://h/a;?#", 0, {"http", "h", "/a", nullptr, nullptr, nullptr}},
      {"http://h/;p", 0, {"http", "h", "/", "p", nullptr, nullptr}},
      {"http://h;p", 0, {"http", "h;p", nullptr, nullptr, nullptr, nullptr}},
      // An empty scheme is a scheme; a ':' after another character is none.
      {":x", 0, {"", nullptr, "x", nullptr, nullptr, nullptr}},
      {"://h/p", 0, {"", "h", "/p", nullptr, nullptr, nullptr}},
      {"a b:x", 0, {nullptr, nullptr, "a b:x", nullptr, nullptr, nullptr}},
      {"a_b:x", 0, {nullptr, nullptr, "a_b:x", nullptr, nullptr, nullptr}},
      {"svn+ssh.x-y://h", 0, {"svn+ssh.x-y", "h", nullptr, nullptr, nullptr, nullptr}},
      // Leading white space is skipped before a scheme and kept without one.
      {" \thttp://h/", 0, {"http", "h", "/", nullptr, nullptr, nullptr}},
      {"  /x", 0, {nullptr, nullptr, "  /x", nullptr, nullptr, nullptr}},
      {"http:#f", 0, {"http", nullptr, nullptr, nullptr, nullptr, "f"}},
      {"http://user:pw@h:8080/x", 0, {"http", "user:pw@h:8080", "/x", nullptr, nullptr, nullptr}},
      {"http://[::1]:8080/a?q", 0, {"http", "[::1]:8080", "/a", nullptr, "q", nullptr}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParser parser;
    parser.set(c.url, c.flags);
    expectParts(parser, c.parts);
    // Each URL of the table leaves at least one part, even ":x" with its empty scheme.
    EXPECT_FALSE(parser.isEmpty());
  }
}

TEST(UrlParserTest, DecodesBeforeSplitting) {
  // A decoded separator acts like a typed one: "h%2Fx/y" becomes "h/x/y", so the host ends at the
  // first slash and the path is "/x/y". In "a%23b?c" the decoded '#' comes first and takes the '?'
  // into the fragment.
  const SplitCase cases[] = {
      {"http://h/a%3Fb", kDecode, {"http", "h", "/a", nullptr, "b", nullptr}},
      {"http://h/a%23b?c", kDecode, {"http", "h", "/a", nullptr, nullptr, "b?c"}},
      {"http://h/a%3bb", kDecode, {"http", "h", "/a", "b", nullptr, nullptr}},
      {"http://h%2Fx/y", kDecode, {"http", "h", "/x/y", nullptr, nullptr, nullptr}},
      {"http%3A//h/", kDecode, {"http", "h", "/", nullptr, nullptr, nullptr}},
      {"http://h/%41%2", kDecode, {"http", "h", "/A%2", nullptr, nullptr, nullptr}},
      {"http://H%41:80/%41", kDecode, {"http", "ha", "/A", nullptr, nullptr, nullptr}},
      // A decoded zero ends the text.
      {"http://h/a%00/b?q", kDecode, {"http", "h", "/a", nullptr, nullptr, nullptr}},
      // Without the flag the escapes stay and split nothing.
      {"http://h/a%3Fb", 0, {"http", "h", "/a%3Fb", nullptr, nullptr, nullptr}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParser parser;
    parser.set(c.url, c.flags);
    expectParts(parser, c.parts);
  }
}

TEST(UrlParserTest, NormalisesSchemeHostAndDefaultPort) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
  };
  // The port is compared as a number, so ":080" is cut for http, but ":" alone and ":8O", with a
  // letter, are kept. A port is cut only for its own scheme: 80 stays on https. One port at most
  // goes, so "a:80:81" stays whole.
  const Case cases[] = {
      {"HTTP://Example.COM:80/Path", "http", "example.com"},
      {"https://h:443/", "https", "h"},
      {"https://h:80/", "https", "h:80"},
      {"ftp://h:21/", "ftp", "h"},
      {"gopher://h:70/x", "gopher", "h"},
      {"gopher://h:7070/", "gopher", "h:7070"},
      {"nntp://h:119/", "nntp", "h"},
      {"telnet://h:23", "telnet", "h"},
      {"wais://h:210/", "wais", "h"},
      {"Prospero://h:1525/", "prospero", "h"},
      {"mailto://h:25/", "mailto", "h:25"},
      {"file://h:80/", "file", "h:80"},
      // Only the last ':' counts.
      {"http://a:b:80/", "http", "a:b"},
      {"http://a:80:81/", "http", "a:80:81"},
      {"http://h:080/", "http", "h"},
      {"http://h:/", "http", "h:"},
      {"http://h:8O/", "http", "h:8o"},
      {"http://h:99999999999999999999/", "http", "h:99999999999999999999"},
      // A port only when all digits: a user part before '@' keeps the whole host.
      {"http://allowed.example:80@other.example/", "http", "allowed.example:80@other.example"},
      // Nothing before the default port leaves no host.
      {"http://:80/x", "http", nullptr},
      // An IPv6 address literal keeps its brackets; only a ':' after the ']' starts a port.
      {"http://[::1]:80/", "http", "[::1]"},
      {"HTTP://[FE80::1]:8080/", "http", "[fe80::1]:8080"},
      {"http://[::80]/", "http", "[::80]"},
      {"http://[::1]/", "http", "[::1]"},
      {"ftp://[2001:DB8::21]:21/pub", "ftp", "[2001:db8::21]"},
      {"http://u@[::1]:80/", "http", "u@[::1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParser parser;
    parser.set(c.url, kDecode);
    EXPECT_EQ(show(parser.scheme()), show(c.scheme));
    EXPECT_EQ(show(parser.host()), show(c.host));
  }
}

TEST(UrlParserTest, NormalisingKeepsTheCaseOfPathAndTheRest) {
  UrlParser parser;
  parser.set("HTTP://H/A/B;P?Q#F", kDecode);
  expectParts(parser, {"http", "h", "/A/B", "P", "Q", "F"});
  // The same parser without the flag: the earlier call's decoding must not carry over, so the
  // capitals stay.
  parser.set("HTTP://H/A", 0);
  expectParts(parser, {"HTTP", "H", "/A", nullptr, nullptr, nullptr});
}

TEST(UrlParserTest, NullAndEmptyTextsGiveNoParts) {
  UrlParser parser;
  EXPECT_TRUE(parser.isEmpty());
  EXPECT_EQ(parser.set(nullptr, kDecode), 0);
  EXPECT_TRUE(parser.isEmpty());
  // Each text is used up by its separators. For "?#" the '#' is cut first, then the '?', and both
  // the query and the path before it are empty.
  for (const char* text : {"", "#", "?", ";", "?#", "//"}) {
    SCOPED_TRACE(text);
    parser.set(text, 0);
    EXPECT_TRUE(parser.isEmpty());
    expectParts(parser, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
  }
  // "///" has an empty host but keeps "/" as its path, and ":" has an empty scheme.
  for (const char* text : {"/", "///", ":"}) {
    SCOPED_TRACE(text);
    parser.set(text, 0);
    EXPECT_FALSE(parser.isEmpty());
  }
}

TEST(UrlParserTest, ReturnsTheLengthOfTheDecodedCopy) {
  UrlParser parser;
  EXPECT_EQ(parser.set("http://h/%41%42", 0), 15);
  EXPECT_EQ(parser.length(), 15);
  EXPECT_EQ(parser.set("http://h/%41%42", kDecode), 11);
  EXPECT_EQ(parser.length(), 11);
  // The decoded zero and the 'x' behind it both count, 9 + 1 + 1, though the path ends at the
  // zero.
  EXPECT_EQ(parser.set("http://h/%00x", kDecode), 11);
}

// URLs of the given total length, with a character of every part next to the end of the
// copy, so that a copy cut short or placed wrongly shows in the parts.
std::string urlOfLength(size_t length) {
  const std::string head = "http://h/";
  const std::string tail = ";p?q#f";
  // Head and tail take 9 + 6 = 15 characters, so `length` must be at least 15; less would wrap the
  // unsigned subtraction into a huge count.
  return head + std::string(length - head.size() - tail.size(), 'a') + tail;
}

TEST(UrlParserTest, CopiesAtTheBuiltInBufferBoundary) {
  UrlParser parser;
  // 255 is the last length that fits the built-in array with its zero, and 256 the first on the
  // heap. The shared parser also passes from one to the other.
  for (size_t length : {254u, 255u, 256u, 257u, 300u, 5000u}) {
    SCOPED_TRACE(length);
    const std::string url = urlOfLength(length);
    // The URL holds no escapes, so both flags must give the same length and parts, through two
    // different ways of copying.
    for (int flags : {0, kDecode}) {
      EXPECT_EQ(parser.set(url.c_str(), flags), static_cast<int>(length));
      // The 15 fixed characters include the path's '/', which is put back here.
      const std::string path = "/" + std::string(length - 15, 'a');
      expectParts(parser, {"http", "h", path.c_str(), "p", "q", "f"});
    }
  }
}

TEST(UrlParserTest, DecodedLongTextsShrinkAcrossTheBoundary) {
  // 256 characters before decoding, 250 after: the decoded copy is complete.
  const std::string url = "http://h/%41%42%43" + std::string(256 - 18, 'x');
  UrlParser parser;
  EXPECT_EQ(parser.set(url.c_str(), kDecode), 250);
  EXPECT_EQ(show(parser.path()), "/ABC" + std::string(256 - 18, 'x'));
}

// Goes from heap to built-in array, back to the heap, from one heap copy to another, and then to
// null; parts and length must follow each time.
TEST(UrlParserTest, SetAgainReplacesEverything) {
  UrlParser parser;
  const std::string longUrl = urlOfLength(400);
  parser.set(longUrl.c_str(), 0);
  parser.set("news:x", 0);
  expectParts(parser, {"news", nullptr, "x", nullptr, nullptr, nullptr});
  parser.set(longUrl.c_str(), 0);
  // The argument is a temporary that is gone when this statement ends, so the query read next must
  // come from the parser's own copy.
  parser.set(urlOfLength(300).c_str(), 0);
  EXPECT_EQ(show(parser.query()), "q");
  parser.set(nullptr, 0);
  EXPECT_TRUE(parser.isEmpty());
  EXPECT_EQ(parser.length(), 0);
}

TEST(UrlParserTest, GetUrlWritesThePartsBack) {
  struct Case {
    const char* url;
    int flags;
    const char* written;
  };
  const Case cases[] = {
      {"HTTP://Example.COM:80/A%41;p?q#f", kDecode, "http://example.com/AA;p?q#f"},
      {"http://h/a;?#", 0, "http://h/a"},
      {"  http://h", 0, "http://h"},
      {"news:comp.x", 0, "news:comp.x"},
      {"://h", 0, "://h"},
      {"http://h?q", 0, "http://h?q"},
      {"#top", 0, "#top"},
      {"http:///x", 0, "http:/x"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParser parser;
    parser.set(c.url, c.flags);
    char buffer[64];
    EXPECT_EQ(parser.getUrl(buffer, sizeof buffer - 1), static_cast<int>(strlen(c.written)));
    EXPECT_STREQ(buffer, c.written);
  }
}

TEST(UrlParserTest, GetUrlCutsAtEveryLimitAndCountsTheWhole) {
  const std::string full = "ftp://h/a;p?q#f";
  UrlParser parser;
  parser.set(full.c_str(), 0);
  for (int limit = 0; limit <= static_cast<int>(full.size()) + 1; ++limit) {
    SCOPED_TRACE(limit);
    std::string buffer(full.size() + 8, '*');
    EXPECT_EQ(parser.getUrl(buffer.data(), limit), static_cast<int>(full.size()));
    const size_t kept = std::min<size_t>(limit, full.size());
    EXPECT_EQ(buffer.substr(0, kept), full.substr(0, kept));
    EXPECT_EQ(buffer[kept], '\0');
    EXPECT_EQ(buffer.find_first_not_of('*', kept + 1), std::string::npos);
  }
}

TEST(UrlParserTest, NormalisedTextsParseBackToTheSameParts) {
  // The site database keys a stored text by parsing it again without decoding.
  for (const char* url : {"HTTP://H:80/a%3Bb%2Fc;p;q?r?s#t#u", "http://h%3Fq/x", "://h/%2541",
                          "http://h:80:80/", "https://a@b:443/;?x", "file://h/%20x"}) {
    SCOPED_TRACE(url);
    UrlParser first;
    first.set(url, kDecode);
    char text[128];
    first.getUrl(text, sizeof text - 1);
    UrlParser again;
    // Decoding here would change the text a second time: "/%2541" was written as "/%41" and would
    // become "/A", and "h:80:80", already cut to "h:80", would lose its other port.
    again.set(text, 0);
    // The expected parts point into `first`, which must therefore stay alive and unchanged until
    // the comparison is done.
    expectParts(again, {first.scheme(), first.host(), first.path(), first.params(), first.query(),
                        first.fragment()});
  }
}

}  // namespace
}  // namespace webfilter
