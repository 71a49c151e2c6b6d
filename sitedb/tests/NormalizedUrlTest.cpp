/*
 * Checks the text, parts and keys that NormalizedUrl makes from a URL, which depend on where the
 * URL comes from. With kCaller escapes are decoded once and dot segments stay; with kStore the
 * text is taken as already decoded; with kRequest dot segments go too, and a refused URL ends up
 * empty. A site's stored text, read back with kStore, must give the same text and keys, or the
 * site could not be found again.
 */
#include <gtest/gtest.h>

#include <string>

#include "NormalizedUrl.h"
#include "TextHash.h"
#include "UrlKeys.h"

namespace sitedb {
namespace {

TEST(NormalizedUrlTest, WritesTheUrlBackNormalised) {
  struct Case {
    const char* url;
    const char* text;
  };
  // Only scheme and host lose their capitals, and a port goes only when it is the default of its
  // own scheme: https keeps ":80". Leading blanks and empty ';', '?' and '#' parts are dropped.
  const Case cases[] = {
      {"HTTP://Example.COM:80/Kids/Page.HTML", "http://example.com/Kids/Page.HTML"},
      {"http://h/%41b%2fc", "http://h/Ab/c"},
      {"https://H:443/a;P?Q#F", "https://h/a;P?Q#F"},
      {"https://h:80/", "https://h:80/"},
      {"  http://h/x;?#", "http://h/x"},
      {"http://h/a%3Fb", "http://h/a?b"},
      {"http://h?q", "http://h?q"},
      {"://h/x", "://h/x"},
      {"news:Comp.X", "news:Comp.X"},
      {"http://h/kids/../adult/", "http://h/kids/../adult/"},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url ? c.url : "(null)");
    EXPECT_EQ(NormalizedUrl(c.url, UrlSource::kCaller).text(), c.text);
  }
}

TEST(NormalizedUrlTest, LongUrlsAreWrittenBackWhole) {
  for (size_t length : {255u, 256u, 257u, 1000u}) {
    SCOPED_TRACE(length);
    const std::string url = "http://h/" + std::string(length - 9, 'x');
    EXPECT_EQ(NormalizedUrl(url.c_str(), UrlSource::kCaller).text(), url);
  }
}

// The keys that a site gets when it is stored, made again from the stored text.
struct Keys {
  std::string hostText;
  uint32_t site;
  uint32_t directory;

  // Takes the host and directory keys from the parts and the site key from the text, so a
  // difference in either shows up.
  explicit Keys(const NormalizedUrl& url) {
    HostKey host;
    MakeHostKey(url.parts(), host);
    hostText = host.text;
    site = HashText(url.text());
    directory = DirectoryKey(url.parts(), 1);
  }
  bool operator==(const Keys&) const = default;
};

TEST(NormalizedUrlTest, StoredTextsGiveBackTheirKeys) {
  // "%2541" decodes to "%41", which a second decoding would turn into "A"; the others have a
  // doubled port, a user name, a file share or no path.
  for (const char* url : {"HTTP://Example.COM:80/Kids/Page.HTML", "http://h/100%2541/x.htm",
                          "http://h/a%252fb/c/d", "http://h:80:80/a/b", "https://a@b:443/x;p?%2541",
                          "file://server/share/dir/x.htm", "http://h?q"}) {
    SCOPED_TRACE(url);
    const NormalizedUrl stored(url, UrlSource::kCaller);
    const NormalizedUrl readBack(stored.text().c_str(), UrlSource::kStore);
    EXPECT_EQ(readBack.text(), stored.text());
    EXPECT_TRUE(Keys(readBack) == Keys(stored));
  }
}

TEST(NormalizedUrlTest, StoredTextsAreNotDecodedAgain) {
  const NormalizedUrl stored("http://h/100%2541", UrlSource::kCaller);
  EXPECT_EQ(stored.text(), "http://h/100%41");
  EXPECT_EQ(NormalizedUrl(stored.text().c_str(), UrlSource::kStore).text(), "http://h/100%41");
  // Decoding it again would have given another site key.
  EXPECT_NE(HashText(NormalizedUrl(stored.text().c_str(), UrlSource::kCaller).text()),
            HashText(stored.text()));
}

TEST(NormalizedUrlTest, RequestedPathsLoseTheirDotSegments) {
  struct Case {
    const char* url;
    const char* text;
  };
  // Escaped dots count as dots. In "/kids/.%2e/.%2E/../adult" the first pair leaves "/kids/" and
  // the rest stay at the root, giving "/adult". The query is left alone, and so is a URL without a
  // host such as "news:a/../b".
  const Case cases[] = {
      {"http://allowed.example/kids/%2e%2e/adult/", "http://allowed.example/adult/"},
      {"http://allowed.example/kids/%2E%2E/adult/", "http://allowed.example/adult/"},
      {"http://allowed.example/kids/../adult/", "http://allowed.example/adult/"},
      {"http://allowed.example/kids/.%2e/.%2E/../adult", "http://allowed.example/adult"},
      {"http://allowed.example/kids/./games/.", "http://allowed.example/kids/games/"},
      {"http://allowed.example/kids/..?q=/kids/#f", "http://allowed.example/?q=/kids/#f"},
      {"http://allowed.example/kids/..;p", "http://allowed.example/;p"},
      {"HTTP://Allowed.Example:80/Kids/x.htm", "http://allowed.example/Kids/x.htm"},
      {"http://allowed.example", "http://allowed.example"},
      {"news:a/../b", "news:a/../b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const NormalizedUrl requested(c.url, UrlSource::kRequest);
    EXPECT_EQ(requested.text(), c.text);
    // The parts follow the text.
    EXPECT_EQ(NormalizedUrl(c.text, UrlSource::kStore).text(), requested.text());
    // The path is compared apart from the text, because parts still pointing at the path before
    // its dot segments went would give keys for the wrong directory.
    EXPECT_STREQ(requested.parts().path(), NormalizedUrl(c.text, UrlSource::kStore).parts().path());
  }
}

TEST(NormalizedUrlTest, RefusedRequestsHaveNoParts) {
  const NormalizedUrl requested("http://allowed.example%2F@other.example/", UrlSource::kRequest);
  EXPECT_TRUE(requested.parts().isEmpty());
  EXPECT_EQ(requested.text(), "");
  HostKey key;
  // Returns 1 when there is no host to make a key from, so a refused request can't match a stored
  // host.
  EXPECT_EQ(MakeHostKey(requested.parts(), key), 1);
}

}  // namespace
}  // namespace sitedb
