// The allowed-site lookup: which stored sites cover a requested URL, for which user.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "SiteFixture.h"
#include "TextHash.h"

namespace sitedb {
namespace {

// Stands for "nothing was written". No test may store a site with these same values, or an answer
// with data would look like one without.
constexpr SiteData kUntouched = {77, 77, 77, 77, 77, 77};

// The marker lands in the third field and has no part in which pages are covered here; it only
// tells which site's data an answer carries.
SiteData access(int code, int level = 0, uint8_t marker = 0) {
  return SiteData{code, level, marker, 0, 0, 0};
}

class LookupTest : public test::SiteFixture {
 protected:
  // Handle 0 means a lookup without a user, so no site is forbidden to it.
  bool isAllowed(const std::string& url, uint32_t flags = 0, SitedbUserHandle user = 0) {
    return SitedbIsAllowed(db_, user, url.c_str(), nullptr, flags) == 1;
  }

  // The answer with the data it gave; kUntouched when it gave none.
  SiteData answerData(const std::string& url, SitedbUserHandle user = 0) {
    SiteData data = kUntouched;
    const int answer = SitedbIsAllowed(db_, user, url.c_str(), &data, 0);
    // Checked both ways: an answer of 1 must have filled the data, and a refusal must have left
    // the buffer as it was. That is why the tests below can read kUntouched as a refusal.
    EXPECT_EQ(answer == 1, !(data == kUntouched)) << url;
    return data;
  }

  // Makes a new user for each call, so the forbidden sites of one handle never show through
  // another. The caller closes the handle.
  SitedbUserHandle userForbidding(std::initializer_list<uint32_t> sites) {
    const uint32_t user = createUser();
    for (uint32_t site : sites) EXPECT_EQ(SitedbAllowSiteForUser(db_, user, site, 0), 0);
    SitedbUserHandle handle = SitedbOpenUser(db_, user);
    EXPECT_NE(handle, 0u);
    return handle;
  }
};

// Code 1 covers the directory of the stored page and all below it, and its level moves that
// directory up: from "/a/b/" level 1 gives "/a/", and 7, more than the path has, gives the whole
// host. Code 2 covers the pages directly in the directory, and level 5 does not widen it. Code 3
// covers the page alone, unless flag 1 is passed, which adds the other pages of its directory.
TEST_F(LookupTest, EachAccessCodeCoversItsPages) {
  struct Case {
    const char* stored;  // path of the site
    SiteData data;
    const char* requested;
    uint32_t flags;
    bool covered;
  } cases[] = {
      {"/a/b/page.html", access(1, 1), "/a/x.html", 0, true},
      {"/a/b/page.html", access(1, 1), "/a/b/c/d.html", 0, true},
      {"/a/b/page.html", access(1, 1), "/x.html", 0, false},
      {"/a/b/page.html", access(1, 1), "/", 0, false},
      {"/a/b/page.html", access(1, 0), "/a/b", 0, true},
      {"/a/b/page.html", access(1, 0), "/A/B/C/", 0, true},
      {"/a/b/page.html", access(1, 7), "/elsewhere/x.html", 0, true},
      {"/a/b/page.html", access(2, 0), "/a/b/other.html", 0, true},
      {"/a/b/page.html", access(2, 0), "/a/b/", 0, true},
      {"/a/b/page.html", access(2, 0), "/a/b/c/d.html", 0, false},
      {"/a/b/page.html", access(2, 5), "/a/x.html", 0, false},
      {"/a/b/page.html", access(3), "/A/B/Page.html", 0, true},
      {"/a/b/page.html", access(3), "/a/b/page.html/", 0, true},
      {"/a/b/page.html", access(3), "/a/b/page.html?x=1#top", 0, true},
      {"/a/b/page.html", access(3), "/a/b/other.html", 0, false},
      {"/a/b/page.html", access(3), "/a/b/other.html", 1, true},
      {"/a/b/page.html", access(3), "/a/b/c/other.html", 1, false},
      {"/", access(1), "/any/path/at/all.html", 0, true},
      {"/", access(2), "/x.html", 0, true},
      {"/", access(2), "/a/x.html", 0, false},
      {"/", access(3), "/", 0, true},
      {"", access(3), "", 0, true},
      {"/", access(3), "/x.html", 0, false},
      {"/", access(3), "/x.html", 1, true},
  };
  int host = 0;
  for (const Case& c : cases) {
    // A host for each case, so that a site stored by an earlier case can't cover the page of a
    // later one.
    const std::string site = "http://h" + std::to_string(host++) + ".test";
    SCOPED_TRACE(site + c.stored + " asked for " + c.requested);
    add(site + c.stored, &c.data);
    EXPECT_EQ(isAllowed(site + c.requested, c.flags), c.covered);
    EXPECT_FALSE(isAllowed("https://" + site.substr(7) + c.requested, c.flags));
  }
}

TEST_F(LookupTest, OnlyHostsOfTheDatabaseAreAllowed) {
  const SiteData host = access(1, 0, 1);
  add("http://example.com/", &host);
  // Only a page is stored for this host, so its root is a placeholder and not a site: "/" and
  // "/b/" stay refused, while "/a/" is covered.
  add("http://kids.test/a/page.html");
  EXPECT_TRUE(isAllowed("http://example.com/anything/at/all.html"));
  // Upper case, the default port and a missing path still name the stored host; port 8080 or https
  // names another.
  EXPECT_TRUE(isAllowed("HTTP://EXAMPLE.COM:80"));
  EXPECT_TRUE(answerData("http://example.com/x.html") == host);
  EXPECT_FALSE(isAllowed("http://unknown.test/"));
  EXPECT_FALSE(isAllowed("https://example.com/"));
  EXPECT_FALSE(isAllowed("http://example.com:8080/"));
  EXPECT_FALSE(isAllowed("http://kids.test/")) << "the placeholder covers nothing";
  EXPECT_FALSE(isAllowed("http://kids.test/b/page.html"));
  EXPECT_TRUE(isAllowed("http://kids.test/a/other.html"));
  for (const char* notAUrl : {"", "example.com/", "gopher://example.com/", "http:///x"}) {
    EXPECT_FALSE(isAllowed(notAUrl)) << notAUrl;
  }
  EXPECT_EQ(SitedbIsAllowed(db_, 0, nullptr, nullptr, 0), 0);
  // A database handle that is not valid gives 0, a plain refusal, and not an error code.
  EXPECT_EQ(SitedbIsAllowed(-1, 0, "http://example.com/", nullptr, 0), 0);
}

// Forbidding the host's own site doesn't end the lookup: it goes on to the sites below. Within
// "/kids/" the lower site answers with its own data, and "/other.html", which only the host
// covers, is refused.
TEST_F(LookupTest, AForbiddenHostStillLetsASiteBelowItAllow) {
  const SiteData hostData = access(1, 0, 1);
  const SiteData belowData = access(1, 0, 2);
  const uint32_t host = add("http://example.com/", &hostData);
  add("http://example.com/kids/page.html", &belowData);
  const SitedbUserHandle user = userForbidding({host});
  EXPECT_TRUE(answerData("http://example.com/kids/x.html", user) == belowData);
  EXPECT_TRUE(answerData("http://example.com/other.html", user) == kUntouched);
  EXPECT_TRUE(answerData("http://example.com/other.html") == hostData) << "no user";
  SitedbCloseUser(db_, user);
}

// Both sites cover "/kids/" with code 1, so either could answer for x.html. The one added first
// does, and its being forbidden is final: the newer site is not tried in its place. This differs
// from a forbidden host, which gives way to a site below it.
TEST_F(LookupTest, TheOldestCoveringSiteDecides) {
  const SiteData olderData = access(1, 0, 1);
  const SiteData newerData = access(1, 0, 2);
  const uint32_t older = add("http://example.com/kids/page.html", &olderData);
  const uint32_t newer = add("http://example.com/kids/other.html", &newerData);
  const char* url = "http://example.com/kids/x.html";
  EXPECT_TRUE(answerData(url) == olderData);

  const SitedbUserHandle forbidsNewer = userForbidding({newer});
  EXPECT_TRUE(answerData(url, forbidsNewer) == olderData);
  const SitedbUserHandle forbidsOlder = userForbidding({older});
  EXPECT_TRUE(answerData(url, forbidsOlder) == kUntouched) << "the newer one's data stay out";
  const SitedbUserHandle forbidsBoth = userForbidding({older, newer});
  EXPECT_FALSE(isAllowed(url, 0, forbidsBoth));
  // Outside "/kids/" neither site covers the page, with or without a user.
  EXPECT_FALSE(isAllowed("http://example.com/elsewhere.html"));
  for (SitedbUserHandle user : {forbidsNewer, forbidsOlder, forbidsBoth}) {
    SitedbCloseUser(db_, user);
  }
  // A closed or unknown handle must not be taken for 0, which would look the page up with no user
  // and allow it.
  EXPECT_FALSE(isAllowed(url, 0, forbidsBoth)) << "a closed user handle allows nothing";
  EXPECT_FALSE(isAllowed(url, 0, 424242));
}

// The handle is opened before the site is forbidden and stays open throughout, so a lookup that
// kept the user's list from the time of opening would fail here.
TEST_F(LookupTest, ForbiddingTakesEffectAtTheNextLookup) {
  const uint32_t site = add("http://example.com/");
  const uint32_t user = createUser();
  const SitedbUserHandle handle = SitedbOpenUser(db_, user);
  EXPECT_TRUE(isAllowed("http://example.com/a.html", 0, handle));
  ASSERT_EQ(SitedbAllowSiteForUser(db_, user, site, 0), SITEDB_DONE);
  EXPECT_FALSE(isAllowed("http://example.com/a.html", 0, handle));
  ASSERT_EQ(SitedbAllowSiteForUser(db_, user, site, 1), SITEDB_DONE);
  EXPECT_TRUE(isAllowed("http://example.com/a.html", 0, handle));
  SitedbCloseUser(db_, handle);
}

TEST_F(LookupTest, AUserFileThatCannotBeReadRefusesEverySiteUntilItReadsAgain) {
  add("http://example.com/");
  add("https://shop.test/kids/");
  const uint32_t user = createUser();
  const SitedbUserHandle handle = SitedbOpenUser(db_, user);
  ASSERT_NE(handle, 0u);
  char name[16];
  // The user's number as four hex digits: user 1 has "user0001.jvx", 12 characters and the ending
  // zero, which the 16 bytes hold.
  std::snprintf(name, sizeof name, "user%04x.jvx", user);
  const std::string path = file(name);
  const test::Bytes intact = test::readFile(path);
  // Serves only for the two moments when all must be allowed. While the file is damaged each call
  // is checked by itself, because the negation of this would be true as soon as one of them
  // refused.
  auto everythingAllowed = [&] {
    return isAllowed("http://example.com/a.html", 0, handle) &&
           SitedbIsHostAllowed(db_, handle, "https://shop.test/") == 1 &&
           SitedbIsUserReadable(handle) == 1;
  };
  ASSERT_TRUE(everythingAllowed());

  test::patchFile(path, 10, "14 00");  // another minimum degree: the header no longer reads
  EXPECT_FALSE(isAllowed("http://example.com/a.html", 0, handle));
  EXPECT_FALSE(isAllowed("http://example.com/", 0, handle));
  EXPECT_EQ(SitedbIsHostAllowed(db_, handle, "https://shop.test/"), 0);
  // Lets a caller tell a file that can't be read from a site that is really forbidden, since the
  // lookups answer 0 for both.
  EXPECT_EQ(SitedbIsUserReadable(handle), 0);
  EXPECT_TRUE(isAllowed("http://example.com/a.html")) << "lookups without the user go on";

  // The same handle is used after the bytes are put back, so a failed read must not be remembered
  // in it.
  test::writeFile(path, intact);
  EXPECT_TRUE(everythingAllowed());
  SitedbCloseUser(db_, handle);
  EXPECT_EQ(SitedbIsUserReadable(handle), 0) << "a closed handle";
}

TEST_F(LookupTest, AHostIsAllowedWhenOneOfItsSitesOpensForTheUser) {
  add("https://shop.test/kids/");  // below a placeholder: the host's root is no site
  const uint32_t closed = add("https://closed.test/");
  const uint32_t mixedRoot = add("https://mixed.test/");
  add("https://mixed.test/a/");
  add("http://plain.test/");
  const SitedbUserHandle user = userForbidding({closed, mixedRoot});
  // Port 443 is the default of https and names the same host as no port; 8443 does not. Sites
  // stored for http say nothing about https, and kids.shop.test gets nothing from shop.test.
  struct Case {
    const char* url;
    bool forUser;
    bool allowed;
  } cases[] = {
      {"https://shop.test/", true, true},       {"https://SHOP.test:443/", true, true},
      {"https://shop.test:8443/", true, false}, {"http://shop.test/", true, false},
      {"https://closed.test/", false, true},    {"https://closed.test/", true, false},
      {"https://mixed.test/", true, true},      {"https://plain.test/", false, false},
      {"https://unknown.test/", false, false},  {"not a url", false, false},
      {"https://kids.shop.test/", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SitedbIsHostAllowed(db_, c.forUser ? user : 0, c.url), c.allowed ? 1 : 0)
        << c.url << (c.forUser ? " for the user" : "");
  }
  EXPECT_EQ(SitedbIsHostAllowed(-1, 0, "https://shop.test/"), 0);
  SitedbCloseUser(db_, user);
}

TEST_F(LookupTest, DeepPathsAreLookedUpLikeAnyOther) {
  std::string deep;
  // Builds "/d1/d2" and so on down to "/d40", so a lookup that stopped after a fixed, smaller
  // number of directories would miss the stored page.
  for (int level = 1; level <= 40; ++level) deep += "/d" + std::to_string(level);
  const SiteData pages = access(2, 0, 1);
  const SiteData below = access(1, 0, 2);
  add("http://example.com" + deep + "/page.html", &pages);
  add("http://example.com/d1/d2/index.html", &below);
  // Both sites cover this page, and the data must come from the deep one, which was added first.
  EXPECT_TRUE(answerData("http://example.com" + deep + "/other.html") == pages);
  // One directory further down code 2 no longer reaches, so the site at "/d1/d2/" answers. "/d1/"
  // lies above both and gets nothing.
  EXPECT_TRUE(answerData("http://example.com" + deep + "/d41/x.html") == below);
  EXPECT_TRUE(answerData("http://example.com/d1/x.html") == kUntouched);
}

// The limited host opens only "/kids/", so a path that leaves it once decoded shows up as a
// refusal. "/kids/%2e%2e/adult/" becomes "/adult/" and is refused; "/kids/a/%2E%2E/page.html"
// becomes "/kids/page.html" and is allowed; "%6Bids" is "kids" in the path, but an escaped letter
// in the host refuses.
TEST_F(LookupTest, RequestedUrlsCannotNameAnotherHostOrPath) {
  add("http://allowed.example/");
  const SiteData kids = access(1, 0, 1);
  add("http://limited.example/kids/index.html", &kids);
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://allowed.example/", true},
      {"http://allowed.example%2F@other.example/", false},
      {"http://allowed.example%3F@other.example/", false},
      {"http://allowed.example%23@other.example/", false},
      {"http://allowed.example%00.other.example/", false},
      {"http://allowed.example/page%00.html", false},
      {"http://%61llowed.example/", false},
      {"http://limited.example/kids/page%2ehtml", true},
      {"http://limited.example/kids/%2e/page.html", true},
      {"http://limited.example/kids/%2e%2e/adult/", false},
      {"http://limited.example/kids/../adult/", false},
      {"http://limited.example/kids/a/%2E%2E/page.html", true},
      {"http://limited.example/%6Bids/page.html", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isAllowed(c.url), c.allowed) << c.url;
}

TEST_F(LookupTest, ADirectoryKeySharedWithAnotherNameAllowsNothingThere) {
  // Different directories whose keys are equal.
  ASSERT_EQ(HashText("kidsoceja"), HashText("kids"));
  ASSERT_EQ(HashText("zzzzrnloe"), HashText("abcd/efgh"));
  // Code 1 and code 2 are both stored, as each must compare the directory's text after its key has
  // matched. The key of "kidsoceja" alone would find the site of "kids".
  const SiteData whole = access(1);
  const SiteData pages = access(2);
  add("http://one.test/kids/index.html", &whole);
  add("http://two.test/kids/index.html", &pages);
  add("http://three.test/abcd/efgh/index.html", &pages);
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://one.test/kids/x.html", true},        {"http://one.test/kids", true},
      {"http://one.test/kidsoceja", false},         {"http://one.test/kidsoceja/x.html", false},
      {"http://two.test/kids/x.html", true},        {"http://two.test/kidsoceja", false},
      {"http://three.test/abcd/efgh/x.html", true}, {"http://three.test/zzzzrnloe/x.html", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isAllowed(c.url), c.allowed) << c.url;
}

}  // namespace
}  // namespace sitedb

namespace sitedb {
namespace {

// Tests the answer that a caller may keep for a whole directory: SitedbIsAllowedInDirectory says
// whether it holds for every page there, and SitedbLookupDirectory names the directory it belongs
// to.
class DirectoryAnswerTest : public test::SiteFixture {
 protected:
  bool lookUp(const std::string& url, bool* whole) {
    // Starts at -1, which is neither answer, so the check after the call shows that the flag was
    // written whether the page is allowed or not.
    int wholeDirectory = -1;
    const int allowed =
        SitedbIsAllowedInDirectory(db_, 0, url.c_str(), nullptr, 0, &wholeDirectory);
    EXPECT_NE(wholeDirectory, -1);
    *whole = wholeDirectory == 1;
    return allowed == 1;
  }

  static std::string directoryOf(const std::string& url) {
    char key[256] = {};
    const uint32_t length = SitedbLookupDirectory(url.c_str(), key, sizeof key);
    // The length counts the ending zero, and one that is larger than the buffer means that the key
    // did not fit.
    EXPECT_LT(length, sizeof key);
    return length == 0 ? std::string() : std::string(key);
  }
};

TEST_F(DirectoryAnswerTest, AnswerHoldsForTheDirectoryOnlyWhenEveryPageOfItGetsIt) {
  // Code 1 opens a directory and what is below it; code 3 opens a single page, which is what makes
  // one answer for all of "/a/" on page.test impossible.
  const SiteData directory{1, 0, 0, 0, 0, 0}, page{3, 0, 0, 0, 0, 0};
  add("http://root.test/", &directory);
  add("http://sub.test/a/b/", &directory);
  add("http://page.test/a/p.html", &page);
  struct Case {
    const char* url;
    bool whole;
  } cases[] = {
      {"http://root.test/a/x.html", true},     // the host record decides
      {"http://unknown.test/a/x.html", true},  // no site of the host
      {"http://root.test/", false},            // the root can be a page of its own
      {"http://sub.test/a/b/c/x.html", true},  // the site is one of the directories
      {"http://sub.test/a/x.html", false},     // its sibling "/a/b" is covered, it is not
      {"http://page.test/a/q.html", false},    // a page-only site in the directory
  };
  // Pages of every directory asked about, to check an answer said to hold for all of them.
  const char* siblings[] = {"b", "p.html", "zz.html", "b/", "x.html"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    bool whole = false;
    const bool allowed = lookUp(c.url, &whole);
    EXPECT_EQ(whole, c.whole);
    // A false flag promises nothing about the other pages, so only a true one is put to the test.
    if (!whole) continue;
    const std::string folder = directoryOf(c.url);
    for (const char* sibling : siblings) {
      bool ignored;
      EXPECT_EQ(lookUp(folder + sibling, &ignored), allowed) << folder + sibling;
    }
  }
}

TEST_F(DirectoryAnswerTest, DirectoryIsTheOneTheLookupReads) {
  EXPECT_EQ(directoryOf("HTTP://Host.TEST:80/a/./b/../c/x.html?q=1#f"), "http://host.test/a/c/");
  // Escaped dot segments lead the server elsewhere than the text before the last '/' says.
  EXPECT_EQ(directoryOf("http://h.test/a/..%2F..%2Fother%2Fx.html"), "http://h.test/other/");
  // A URL without a path belongs to the root directory.
  EXPECT_EQ(directoryOf("http://h.test"), "http://h.test/");
  // No host to look up, or a refused URL, gives length 0 and so no directory to keep an answer
  // for.
  EXPECT_EQ(directoryOf("mailto:someone@h.test"), "");
  EXPECT_EQ(directoryOf("http://h.test%2F@other.test/"), "");
  char small[4];
  // The text has 16 characters, and the ending zero makes 17: a buffer that is too small still
  // learns the size needed.
  EXPECT_EQ(SitedbLookupDirectory("http://h.test/a/", small, sizeof small), 17u);
}

}  // namespace
}  // namespace sitedb
