/*
 * Checks how a URL turns into the numbers it is filed under. Text is hashed forward or backward;
 * scheme and host make the text of the host key, and the path makes directory keys. DirectoryKey
 * gives one key for a chosen level, DirectoryPrefixKeys the keys of all levels down to the page,
 * and the two must agree for a directory to be found from a URL below it. Expected path keys are
 * computed with the hash itself, so the table of fixed values is what holds the hash still.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TextHash.h"
#include "UrlKeys.h"
#include "UrlParser.h"

namespace sitedb {
namespace {

using webfilter::UrlParser;

// Keys are kept in the files: these values pin the hash.
TEST(TextHashTest, GivesTheStoredKeys) {
  // In the short texts each step multiplies by 16 and adds the byte: "ab" gives 97 * 16 + 98 =
  // 1650, and backward 98 * 16 + 97 = 1665. A final slash is left out, so "/" gives 0, while inner
  // slashes count. The last text reads the same both ways, hence its equal keys.
  struct Case {
    std::string text;
    uint32_t forward;
    uint32_t backward;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"/", 0, 0},
      {"a", 97, 97},
      {"ab", 1650, 1665},
      {"a/b", 25682, 25937},
      {"a/b/c.html", 677947, 507556},
      {"abcdefgh", 90357, 104311},
      {"abcdefghi", 1081309, 110199},
      {"http://example.com", 178213, 579413},
      {"http://www.example.org/kids/page.html", 1268763, 107731},
      // Bytes above 0x7F count as negative numbers.
      {"\xe9t\xe9", 642115, 642115},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HashText(c.text), c.forward);
    EXPECT_EQ(HashTextBackward(c.text), c.backward);
  }
}

TEST(TextHashTest, IgnoresCaseAndOneFinalSlash) {
  EXPECT_EQ(HashText("HTTP://EXAMPLE.COM"), HashText("http://example.com"));
  EXPECT_EQ(HashText("http://example.com/"), HashText("http://example.com"));
  // One slash is dropped and the other still counts.
  EXPECT_NE(HashText("http://example.com//"), HashText("http://example.com"));
  EXPECT_EQ(HashTextBackward("http://example.com/"), HashTextBackward("http://example.com"));
  EXPECT_NE(HashTextBackward("http://example.com//"), HashTextBackward("http://example.com"));
  // Only 'A' to 'Z' fold: a byte of another script keeps its value.
  EXPECT_NE(HashText("\xc9"), HashText("\xe9"));
}

TEST(TextHashTest, KeysStayBelowTheModulus) {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    // 37 is odd, so the first 256 steps append each byte value once, zero and the negative chars
    // included.
    text.push_back(static_cast<char>(i * 37 + 11));
    ASSERT_LT(HashText(text), kKeyModulus);
    ASSERT_LT(HashTextBackward(text), kKeyModulus);
  }
}

TEST(UrlKeysTest, HostKeysDifferBackwardAndForward) {
  for (const char* text : {"http://example.com", "https://www.kids.example", "file://h"}) {
    SCOPED_TRACE(text);
    const HostKeyPair keys = HostKeys(text);
    EXPECT_EQ(keys.index, HashTextBackward(text));
    EXPECT_EQ(keys.chain, HashText(text));
    // If the two hashes of a text agreed, index and chain could be swapped unnoticed.
    EXPECT_NE(keys.index, keys.chain);
  }
}

// The scheme must match as a whole, in any case: "htt" is one letter short and "http2" one too
// long.
TEST(UrlKeysTest, SchemeCodes) {
  struct Case {
    const char* scheme;
    SchemeCode code;
  };
  const Case cases[] = {
      {"http", kSchemeHttp},        {"HTTPS", kSchemeHttps}, {"Ftp", kSchemeFtp},
      {"mailto", kSchemeMailto},    {"file", kSchemeFile},   {"res", kSchemeRes},
      {"gopher", kSchemeNotStored}, {"", kSchemeNotStored},  {"http2", kSchemeNotStored},
      {"htt", kSchemeNotStored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    EXPECT_EQ(SchemeCodeOf(c.scheme), c.code);
  }
}

TEST(UrlKeysTest, MakesTheHostKeyText) {
  struct Case {
    const char* url;
    int result;
    SchemeCode scheme;
    const char* text;
    bool root;
  };
  const Case cases[] = {
      {"HTTP://Example.COM:80", 0, kSchemeHttp, "http://example.com", true},
      {"http://h/", 0, kSchemeHttp, "http://h", true},
      {"http://h/;p?q#f", 0, kSchemeHttp, "http://h", true},
      {"http://h/a", 0, kSchemeHttp, "http://h", false},
      {"https://h:8443/a/", 0, kSchemeHttps, "https://h:8443", false},
      {"file://server/share/x.htm", 0, kSchemeFile, "file://server", false},
      {"http://h?q", 0, kSchemeHttp, "http://h?q", true},
      {"gopher://h/", 0, kSchemeNotStored, "", false},
      {"://h/", 0, kSchemeNotStored, "", false},
      {"news:comp.x", 1, kSchemeNotStored, "", false},
      {"//h/x", 1, kSchemeNotStored, "", false},
      {"http:///x", 1, kSchemeNotStored, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParser url;
    url.set(c.url, UrlParser::kDecode);
    // A new key for each row, so that nothing from the row before can pass for a result.
    HostKey key;
    EXPECT_EQ(MakeHostKey(url, key), c.result);
    EXPECT_EQ(key.scheme, c.scheme);
    EXPECT_EQ(key.text, c.text);
    EXPECT_EQ(key.root, c.root);
  }
}

TEST(UrlKeysTest, RootPaths) {
  EXPECT_TRUE(IsRootPath(nullptr));
  EXPECT_TRUE(IsRootPath(""));
  EXPECT_TRUE(IsRootPath("/"));
  EXPECT_FALSE(IsRootPath("//"));
  EXPECT_FALSE(IsRootPath("/a"));
  EXPECT_FALSE(IsRootPath("a"));
}

// Level 0 cuts the path at its last slash and each further level takes off one more directory:
// "a/b/c.html" gives "a/b", then "a", then nothing. Levels past the top give key 0 and negative
// ones count as 0. In "a//b" the cut leaves "a/", slash included.
TEST(UrlKeysTest, DirectoryKeyHashesThePathUpToTheLevel) {
  struct Case {
    const char* url;
    int level;
    std::string hashed;  // what the key must be the hash of; "" for key 0
  };
  const Case cases[] = {
      {"http://h/a/b/c.html", 0, "a/b"},
      {"http://h/a/b/c.html", 1, "a"},
      {"http://h/a/b/c.html", 2, ""},
      {"http://h/a/b/c.html", 7, ""},
      {"http://h/a/b/c.html", -3, "a/b"},
      {"http://h/a/b/", 0, "a/b"},
      {"http://h/a/b/", 1, "a"},
      {"http://h/a", 0, ""},
      {"http://h/A/B/c", 0, "a/b"},
      {"http://h/a//b", 0, "a/"},
      {"http://h/", 0, ""},
      {"http://h", 0, ""},
      {"news:a/b/c", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " level " + std::to_string(c.level));
    UrlParser url;
    url.set(c.url, UrlParser::kDecode);
    TextHash hash;
    for (char ch : c.hashed) hash.add(ch);
    EXPECT_EQ(DirectoryKey(url, c.level), hash.key());
  }
}

// The returned count may exceed the capacity, and resize would then pad with zeros, so texts given
// here must have at most 64 keys.
std::vector<uint32_t> prefixKeys(const char* text) {
  UrlParser url;
  url.set(text, UrlParser::kDecode);
  std::vector<uint32_t> keys(64);
  keys.resize(DirectoryPrefixKeys(url, keys.data(), static_cast<int>(keys.size())));
  return keys;
}

// Key 0 stands for the root and comes first whenever there is a host. A path ending in a slash has
// no page, so "a/b/" yields no third path key.
TEST(UrlKeysTest, PrefixKeysNameEveryDirectoryAndThePage) {
  EXPECT_EQ(prefixKeys("http://h/a/b/c.html"),
            (std::vector<uint32_t>{0, HashText("a"), HashText("a/b"), HashText("a/b/c.html")}));
  EXPECT_EQ(prefixKeys("http://h/a/b/"),
            (std::vector<uint32_t>{0, HashText("a"), HashText("a/b")}));
  EXPECT_EQ(prefixKeys("http://h/a"), (std::vector<uint32_t>{0, HashText("a")}));
  EXPECT_EQ(prefixKeys("http://h/"), (std::vector<uint32_t>{0}));
  EXPECT_EQ(prefixKeys("http://h?q"), (std::vector<uint32_t>{0}));
  EXPECT_EQ(prefixKeys("news:a/b"), (std::vector<uint32_t>{}));
}

TEST(UrlKeysTest, DirectoryKeysOfASiteAreAmongThePrefixKeysBelowIt) {
  const char* site = "http://h/Kids/Games/index.html";
  UrlParser url;
  url.set(site, UrlParser::kDecode);
  for (const char* below :
       {"http://h/kids/games/x/y.html", "http://h/KIDS/GAMES/", "http://h/kids/games/index.html"}) {
    SCOPED_TRACE(below);
    const std::vector<uint32_t> keys = prefixKeys(below);
    // Levels 0, 1 and 2 are "kids/games", "kids" and the root; each must be found whatever the
    // case of the URL below.
    for (int level = 0; level <= 2; ++level) {
      EXPECT_NE(std::find(keys.begin(), keys.end(), DirectoryKey(url, level)), keys.end());
    }
  }
}

// 40 directories, the root and the page make 42 keys.
TEST(UrlKeysTest, PrefixKeysBeyondTheCapacityAreCountedNotStored) {
  std::string path;
  for (int i = 0; i < 40; ++i) path += "/d" + std::to_string(i);
  const std::string text = "http://h" + path + "/page.html";
  UrlParser url;
  url.set(text.c_str(), UrlParser::kDecode);

  std::vector<uint32_t> all(42);
  EXPECT_EQ(DirectoryPrefixKeys(url, all.data(), 42), 42);
  EXPECT_EQ(all.back(), HashText(text.substr(strlen("http://h/"))));

  // Two elements beyond the capacity of 32 hold 7 and show any write past it.
  std::vector<uint32_t> some(34, 7);
  EXPECT_EQ(DirectoryPrefixKeys(url, some.data(), 32), 42);
  EXPECT_TRUE(std::equal(some.begin(), some.begin() + 32, all.begin()));
  EXPECT_EQ(some[32], 7u);
  EXPECT_EQ(some[33], 7u);
  // With capacity 0 the pointer is not used, so a caller can ask for the count first.
  EXPECT_EQ(DirectoryPrefixKeys(url, nullptr, 0), 42);
}

}  // namespace
}  // namespace sitedb
