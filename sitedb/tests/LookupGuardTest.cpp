/*
 * Runs a requested URL through the steps that come before it is matched with stored sites.
 * IsLookupSafe is put to a table of URLs; NormalizedUrl with UrlSource::kRequest then shows a
 * refusal as empty parts, and so as no directory keys. DirectoryPrefixKeys gives the keys that are
 * compared with HashText of a directory's name, and RemoveDotSegments is checked on bare paths.
 * The tests share no state and need no database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DotSegments.h"
#include "LookupGuard.h"
#include "NormalizedUrl.h"
#include "TextHash.h"
#include "UrlKeys.h"

namespace sitedb {
namespace {

TEST(LookupGuardTest, RefusesUrlsThatDecodeIntoAnotherHost) {
  struct Case {
    std::string url;
    bool safe;
  };
  const Case cases[] = {
      {"http://allowed.example%2F@other.example/", false},
      {"http://allowed.example%3F@other.example/", false},
      {"http://allowed.example%23@other.example/", false},
      {"http://allowed.example%00.other.example/", false},
      {"http://allowed.example%2fkids/", false},
      {"http://%61llowed.example/", false},
      {"http://allowed.example:%38%30/", false},
      {"ht%74p://allowed.example/", false},
      {"http:%2F%2Fallowed.example/", false},
      {"http:/%2Fallowed.example/", false},
      {"http://allowed.example\t.other/", false},
      {"http://allowed.example\x7f/", false},
      {std::string("http://allowed.example\x01/"), false},
      // A decoded zero anywhere.
      {"http://allowed.example/kids/%00/../adult/", false},
      {"http://allowed.example/kids/page.htm?q=%00", false},
      // Escapes after the authority are decoded as usual.
      {"http://allowed.example/kids/%41.htm", true},
      {"http://allowed.example/kids/%2e%2e/adult/", true},
      {"http://allowed.example/kids/page%3Fx", false},
      {"http://allowed.example/kids/page%23x", false},
      {"http://allowed.example/kids%3b/adult/", false},
      {"http://allowed.example/kids/x%3F/../../adult/", false},
      {"http://allowed.example/kids/page.htm?q=%3F%23", true},
      {"http://allowed.example?q=%2F@other.example/", true},
      {"http://allowed.example#%2F@other", true},
      {"http://allowed.example:80/", true},
      {"http://allowed.example", true},
      {"http://allowed.example/a\tb", true},
      {"news:comp.x", true},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsLookupSafe(c.url.c_str()), c.safe);
  }
  // Null is refused, while the empty string in the table passes.
  EXPECT_FALSE(IsLookupSafe(nullptr));
}

std::vector<uint32_t> requestedPrefixKeys(const char* url) {
  const NormalizedUrl requested(url, UrlSource::kRequest);
  std::vector<uint32_t> keys(32);
  // The keys go through a raw pointer, so the 32 slots must exist before the call; the outer
  // resize then cuts the vector to the count returned, which is 0 for a refused URL.
  keys.resize(DirectoryPrefixKeys(requested.parts(), keys.data(), 32));
  return keys;
}

bool hasKey(const std::vector<uint32_t>& keys, uint32_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST(LookupGuardTest, RequestedPayloadsDoNotReachTheKeysOfAllowedSites) {
  // A directory's key is the hash of its name without the slashes around it.
  const uint32_t kids = HashText("kids");
  // The path climbs out of /kids/ once decoded: keyed as /adult/.
  std::vector<uint32_t> keys = requestedPrefixKeys("http://allowed.example/kids/%2e%2e/adult/");
  EXPECT_FALSE(hasKey(keys, kids));
  EXPECT_TRUE(hasKey(keys, HashText("adult")));
  // Refused URLs have no keys at all.
  for (const char* url :
       {"http://allowed.example%2F@other.example/", "http://allowed.example%3F@other.example/kids/",
        "http://allowed.example%23@other.example/kids/", "http://allowed.example/kids/%00"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(requestedPrefixKeys(url).empty());
  }
  // Within /kids/ the keys are those of the page.
  EXPECT_TRUE(hasKey(requestedPrefixKeys("http://allowed.example/kids/./a/../b.htm"), kids));
}

TEST(LookupGuardTest, EscapedQueryMarkSplitsAStoredPathButRefusesARequest) {
  // Decoded before the split, as stored sites are: the page is /kids/page.
  const NormalizedUrl stored("http://allowed.example/kids/page%3Fx", UrlSource::kCaller);
  EXPECT_STREQ(stored.parts().path(), "/kids/page");
  EXPECT_STREQ(stored.parts().query(), "x");
  // A server keeps the escaped mark inside the path, so a request naming it is refused.
  const NormalizedUrl requested("http://allowed.example/kids/page%3Fx", UrlSource::kRequest);
  EXPECT_TRUE(requested.parts().isEmpty());
}

TEST(LookupGuardTest, RemovesDotSegments) {
  struct Case {
    const char* path;
    const char* cleaned;
  };
  // In "/a/b/c/./../../g" the "." drops out and the two ".." take away c and b, leaving "/a/g". An
  // empty segment counts as one: in "/a//../b" the ".." removes it and keeps a. Climbing stops at
  // the root, and names such as "..." or "..x" are ordinary.
  const Case cases[] = {
      {"/a/b/c/./../../g", "/a/g"},
      {"/kids/../adult/", "/adult/"},
      {"/kids/..", "/"},
      {"/kids/.", "/kids/"},
      {"/..", "/"},
      {"/../../x", "/x"},
      {"/a/./b/", "/a/b/"},
      {"/a//../b", "/a/b"},
      {"/a/.../b/..x/.y", "/a/.../b/..x/.y"},
      {"mid/content=5/../6", "mid/6"},
      {"../a", "a"},
      {"./a", "a"},
      {".", ""},
      {"..", ""},
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(webfilter::RemoveDotSegments(c.path), c.cleaned);
  }
}

}  // namespace
}  // namespace sitedb
