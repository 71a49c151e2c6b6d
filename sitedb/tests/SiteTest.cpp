// Sites: adding, finding, deleting, their data and URLs, the searches and the enumeration.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "FailingWrites.h"
#include "IndexFile.h"
#include "SiteFixture.h"
#include "TextHash.h"

namespace sitedb {
namespace {

using test::Bytes;
using test::readFile;

// Data of a host record that stands in for a host not itself added as a site. The tests below
// compare with it to tell a placeholder from a real site.
constexpr SiteData kNoSite = {0, 0, 0, 0, 0, 0};
// Data a site gets when it is added with a null data pointer. Some tests also preset an output
// variable with it, so that they can see whether a call wrote there.
constexpr SiteData kDefault = {1, 0, 1, 0, 1, 0};

// The helpers here read the database files directly while db_ is still open, so a check on them
// covers what the calls have written to disk, not just what the functions answer.
class SiteTest : public test::SiteFixture {
 protected:
  // Counts records in use, placeholders included: one page added below a new host makes this 2.
  uint32_t count() { return SitedbGetSiteCount(db_); }

  // Index entries (key, first host record) as the site index holds them.
  std::vector<std::pair<uint32_t, uint32_t>> indexEntries() {
    // A second, separate IndexFile on the file that db_ has open. Entries come in ascending key
    // order, which the enumeration test relies on too.
    IndexFile index;
    EXPECT_TRUE(index.open(file("Database.jvx")));
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    index.traverse([&](uint32_t key, uint32_t value) {
      entries.emplace_back(key, value);
      return true;
    });
    return entries;
  }

  // The count of stored texts is read from bytes 12 to 15 of the string file, low byte first.
  // Tests compare it before and after a call to show that no text leaked or was released too
  // early.
  uint32_t usedTexts() {
    Bytes strings = readFile(file("Database.jvs"));
    return strings[12] | strings[13] << 8 | strings[14] << 16 | strings[15] << 24;
  }
};

// A record's id is its offset in the record file. Records are 48 bytes and start at 24, so the
// site gets 24 and its host 24 + 48 = 72.
TEST_F(SiteTest, AddedSitesAreLaidOutAsHostAndSiteRecords) {
  const SiteData data = {1, 1, 0, 1, 0, 0};
  const uint32_t site = add("HTTP://Example.COM:80/a/b/c.html", &data);
  // The site record is stored first, then its host's placeholder record.
  ASSERT_EQ(site, 24u);
  const uint32_t host = 72;
  EXPECT_EQ(storedUrl(site), "http://example.com/a/b/c.html");
  EXPECT_EQ(storedUrl(host), "http://example.com/");

  const SiteRecord s = record(site);
  EXPECT_EQ(s.nextHost, SiteRecord::kEndOfChain);
  // The page lies in directory a/b, and urlLevel 1 drops one directory from the end, leaving "a",
  // whose hash is its character code 97.
  EXPECT_EQ(s.countOrDirectoryKey, 97u) << "directory key of \"a\", one level up";
  EXPECT_EQ(s.siteChain, SiteRecord::kEndOfChain);
  EXPECT_EQ(s.key, 915716u) << "forward hash of the normalised URL";
  EXPECT_EQ(s.flags, 0u);
  EXPECT_EQ(s.forbiddenCount, 0u);
  EXPECT_EQ(s.scheme, 1u);
  EXPECT_TRUE(s.data == data);

  const SiteRecord h = record(host);
  EXPECT_EQ(h.next, site) << "the used list runs newest first";
  EXPECT_EQ(h.nextHost, SiteRecord::kEndOfChain);
  // In a host record this field counts the sites below the host, where a site record keeps its
  // directory key in the same place.
  EXPECT_EQ(h.countOrDirectoryKey, 1u);
  EXPECT_EQ(h.siteChain, site);
  EXPECT_EQ(h.key, 178213u) << "forward hash of the host key text";
  EXPECT_EQ(h.flags, 1u);
  EXPECT_EQ(h.scheme, 1u);
  EXPECT_TRUE(h.data == kNoSite);
  // The index refers to the host record, not the site, and its key is the backward hash of the
  // host text. Sites are reached from there through siteChain.
  EXPECT_EQ(indexEntries(), (std::vector<std::pair<uint32_t, uint32_t>>{{579413, host}}));
}

// Letter case, the default port and escapes such as %65 for "e" make no difference, and "/dir"
// matches the stored "/dir/". A slash after Page.html, a second slash after dir, another port or
// another scheme gives a new site.
TEST_F(SiteTest, AddingASiteAgainAnswersAlreadyThere) {
  add("http://example.com/Kids/Page.html");
  add("http://example.com/dir/");
  struct Case {
    const char* url;
    int result;
  } cases[] = {
      {"http://example.com/Kids/Page.html", SITEDB_ALREADY_THERE},
      {"HTTP://EXAMPLE.COM:80/kids/page.HTML", SITEDB_ALREADY_THERE},
      {"http://example.com/Kids/Pag%65.html", SITEDB_ALREADY_THERE},
      {"http://example.com/dir", SITEDB_ALREADY_THERE},
      {"http://example.com/Kids/Page.html/", SITEDB_DONE},
      {"http://example.com/dir//", SITEDB_DONE},
      {"http://example.com:8080/Kids/Page.html", SITEDB_DONE},
      {"https://example.com/Kids/Page.html", SITEDB_DONE},
  };
  for (const Case& c : cases) {
    // A value no record has here, so an id written by the call would show.
    uint32_t id = 12345;
    EXPECT_EQ(SitedbAddSite(db_, c.url, nullptr, &id), c.result) << c.url;
    // For a site below a host the caller's id is left as it was. A root site that is already there
    // does hand back its id, as the next test checks.
    if (c.result == SITEDB_ALREADY_THERE) {
      EXPECT_EQ(id, 12345u) << c.url;
    }
  }
}

TEST_F(SiteTest, RootSitesWithParamsQueryOrFragmentAreFoundAgain) {
  const char* const urls[] = {"http://a.test/",         "http://b.test",
                              "http://c.test/?start=1", "http://d.test/;lang=fr",
                              "http://e.test#top",      "http://f.test/?q=%2F"};
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    const uint32_t id = add(url);
    uint32_t found = 0;
    EXPECT_EQ(SitedbFindSite(db_, url, &found, nullptr), SITEDB_DONE);
    EXPECT_EQ(found, id);
    uint32_t again = 0;
    EXPECT_EQ(SitedbAddSite(db_, url, nullptr, &again), SITEDB_ALREADY_THERE);
    EXPECT_EQ(again, id);
    uint32_t below = add(std::string(url).substr(0, 13) + "/below.html");
    EXPECT_EQ(record(id).siteChain, below) << "the root site is the host record";
    // The page goes first. Deleting the root while a site is still below it would leave a
    // placeholder, and the final count would not be 0.
    EXPECT_EQ(SitedbDeleteSite(db_, below), SITEDB_DONE);
    EXPECT_EQ(SitedbDeleteSite(db_, id), SITEDB_DONE);
  }
  EXPECT_EQ(count(), 0u);
  EXPECT_TRUE(indexEntries().empty());
}

TEST_F(SiteTest, ARootSiteTakesThePlaceholderWithTheUrlAsAdded) {
  const uint32_t below = add("http://example.com/kids/page.html");
  uint32_t placeholder = 0;
  SiteData data{};
  // Looking up the bare host succeeds even though nobody added it: the answer is the placeholder's
  // id with zeroed data.
  ASSERT_EQ(SitedbFindSite(db_, "http://example.com", &placeholder, &data), SITEDB_DONE);
  EXPECT_TRUE(data == kNoSite);
  uint32_t first = 0;
  SitedbFindHandle search = SitedbFindFirst(db_, &data, &first);
  // The placeholder was stored after the page and so comes earlier in the newest-first list.
  // Getting the page here shows that the search stepped over it.
  EXPECT_EQ(first, below) << "placeholders are not sites";
  SitedbFindClose(search);
  // One text for the page and one for the placeholder's host URL.
  EXPECT_EQ(usedTexts(), 2u);

  const SiteData given = {2, 0, 0, 1, 1, 0};
  uint32_t root = 0;
  ASSERT_EQ(SitedbAddSite(db_, "http://EXAMPLE.com/?start=1", &given, &root), SITEDB_DONE);
  // The record is reused in place, so the sites chained to it stay attached and the record count
  // stays at 2. Just its text and data are replaced.
  EXPECT_EQ(root, placeholder);
  EXPECT_EQ(storedUrl(root), "http://example.com/?start=1");
  EXPECT_TRUE(dataOf(root) == given);
  EXPECT_EQ(usedTexts(), 2u) << "the placeholder's text was released";
  EXPECT_EQ(count(), 2u);
  EXPECT_EQ(record(root).siteChain, below);
}

// Adding a page raises the host's count from 0 to 1 and must touch neither its access data nor its
// other settings.
TEST_F(SiteTest, ASiteBelowAHostSiteLeavesTheHostsDataAlone) {
  const SiteData given = {3, 0, 0, 0, 0, 0};
  const uint32_t root = add("http://example.com/", &given);
  const uint32_t below = add("http://example.com/a.html");
  EXPECT_TRUE(dataOf(root) == given);
  EXPECT_TRUE(dataOf(below) == kDefault);
  EXPECT_EQ(record(root).countOrDirectoryKey, 1u);
}

// The host record must outlive its own site, since the page below is reached through its chain. It
// keeps its id and loses its data, and adding the root again takes the same record back.
TEST_F(SiteTest, DeletingARootSiteWithSitesBelowLeavesAPlaceholder) {
  const uint32_t root = add("http://example.com/");
  const uint32_t below = add("http://example.com/a.html");
  ASSERT_EQ(SitedbDeleteSite(db_, root), SITEDB_DONE);
  EXPECT_EQ(count(), 2u);
  uint32_t found = 0;
  // Preset to something other than zero, so the comparison below proves that the call filled in
  // the zeros.
  SiteData data = kDefault;
  EXPECT_EQ(SitedbFindSite(db_, "http://example.com/", &found, &data), SITEDB_DONE);
  EXPECT_EQ(found, root);
  EXPECT_TRUE(data == kNoSite);
  uint32_t first = 0;
  SitedbFindHandle search = SitedbFindFirst(db_, &data, &first);
  ASSERT_NE(search, SITEDB_INVALID_FIND_HANDLE);
  EXPECT_EQ(first, below);
  EXPECT_EQ(SitedbFindNext(search, &data, &first), SITEDB_NOT_FOUND);
  SitedbFindClose(search);
  EXPECT_EQ(SitedbDeleteSite(db_, root), SITEDB_NOT_FOUND) << "no site there any more";
  EXPECT_EQ(add("http://example.com"), root);
}

// A placeholder exists just to hold sites. When the last one goes, its record, text and index
// entry go with it, so one deletion takes the count from 3 to 1.
TEST_F(SiteTest, DeletingTheLastSiteBelowAPlaceholderRemovesTheHost) {
  const uint32_t other = add("http://other.test/");
  const uint32_t below = add("http://example.com/a.html");
  EXPECT_EQ(count(), 3u);
  EXPECT_EQ(indexEntries().size(), 2u);
  ASSERT_EQ(SitedbDeleteSite(db_, below), SITEDB_DONE);
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(indexEntries().size(), 1u);
  EXPECT_EQ(SitedbFindSite(db_, "http://example.com/", nullptr, nullptr), SITEDB_NOT_FOUND);
  EXPECT_EQ(usedTexts(), 1u);
  EXPECT_EQ(SitedbVerifySite(db_, other), SITEDB_DONE);
}

// The index holds one entry per key, so hosts with equal keys hang together through nextHost
// behind the first. The three hosts cover removal from the middle, from the head and of the last
// one left.
TEST_F(SiteTest, HostsSharingAnIndexKeyAreChainedAndUnchained) {
  // Three host key texts with one backward hash.
  const char* const hosts[] = {"http://h2989.test", "http://h118133.test", "http://h120506.test"};
  for (const char* host : hosts) ASSERT_EQ(HashTextBackward(host), 46727u);
  const uint32_t first = add(std::string(hosts[0]) + "/");
  const uint32_t middle = add(std::string(hosts[1]) + "/a.html");
  const uint32_t last = add(std::string(hosts[2]) + "/");
  ASSERT_EQ(indexEntries().size(), 1u);
  // The second host has a page but no root site, so its chain link is a placeholder whose id add()
  // did not return. It is read from the first host's record instead.
  const uint32_t middleHost = record(first).nextHost;
  EXPECT_EQ(record(middleHost).nextHost, last);

  ASSERT_EQ(SitedbDeleteSite(db_, middle), SITEDB_DONE);
  EXPECT_EQ(record(first).nextHost, last) << "the middle host left the chain";
  ASSERT_EQ(SitedbDeleteSite(db_, first), SITEDB_DONE);
  // Removing the head of the chain has to point the index entry at the next host, or the remaining
  // host could no longer be found.
  EXPECT_EQ(indexEntries(), (std::vector<std::pair<uint32_t, uint32_t>>{{46727, last}}));
  uint32_t found = 0;
  EXPECT_EQ(SitedbFindSite(db_, hosts[2], &found, nullptr), SITEDB_DONE);
  EXPECT_EQ(found, last);
  // The key 46727 is still in the index for another host, so a matching key alone must not count
  // as a match.
  EXPECT_EQ(SitedbFindSite(db_, hosts[0], nullptr, nullptr), SITEDB_NOT_FOUND);
  ASSERT_EQ(SitedbDeleteSite(db_, last), SITEDB_DONE);
  EXPECT_TRUE(indexEntries().empty());
}

// Adding and finding must refuse a text with the same code, and a refused text must leave no
// record. A well-formed URL with a scheme that is not kept is told apart from text that is no URL.
TEST_F(SiteTest, TextsThatAreNotStoredSites) {
  struct Case {
    const char* url;
    int result;
  } cases[] = {
      {"gopher://example.com/", SITEDB_SCHEME_NOT_STORED},
      {"news://example.com/a", SITEDB_SCHEME_NOT_STORED},
      {"example.com/kids/", SITEDB_NOT_A_URL},
      {"mailto:someone@example.com", SITEDB_NOT_A_URL},
      {"http:///kids/", SITEDB_NOT_A_URL},
      {"", SITEDB_NOT_A_URL},
      {nullptr, SITEDB_NOT_A_URL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SitedbAddSite(db_, c.url, nullptr, nullptr), c.result) << (c.url ? c.url : "null");
    EXPECT_EQ(SitedbFindSite(db_, c.url, nullptr, nullptr), c.result) << (c.url ? c.url : "null");
  }
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(SitedbAddSite(-1, "http://example.com/", nullptr, nullptr), SITEDB_BAD_HANDLE);
  EXPECT_EQ(SitedbDeleteSite(12345, 24), SITEDB_BAD_HANDLE);
}

// Adding decodes %25 to "%" once, which leaves the text %41. Decoding that again would give "A", a
// different URL from the one stored, and the deletion would miss its record.
TEST_F(SiteTest, DeletionReadsTheStoredUrlWithoutDecodingItAgain) {
  const uint32_t id = add("http://example.com/100%2541.html");
  EXPECT_EQ(storedUrl(id), "http://example.com/100%41.html");
  EXPECT_EQ(SitedbDeleteSite(db_, id), SITEDB_DONE);
  EXPECT_EQ(count(), 0u);
}

TEST_F(SiteTest, RecordIdsFromCallersMustNameARecordInUse) {
  const uint32_t kept = add("http://example.com/a.html");
  const uint32_t freed = add("http://example.com/b.html");
  ASSERT_EQ(SitedbDeleteSite(db_, freed), SITEDB_DONE);
  const uint32_t user = createUser();
  const Bytes records = readFile(file("Database.jvw"));
  // Valid ids are 24 + 48 * n. The largest id here tests the arithmetic as well: 0xFFFFFFF0 + 48
  // wraps in 32 bits to 32, which would look like a place inside the file.
  struct Case {
    uint32_t id;
    int readResult;  // get and set
    const char* what;
  } cases[] = {
      {23, SITEDB_IO_FAILED, "before the first record"},
      {25, SITEDB_IO_FAILED, "off the record grid"},
      {kept + 16, SITEDB_IO_FAILED, "inside a record"},
      {24 + 48 * 1000, SITEDB_IO_FAILED, "past the end of the file"},
      {0xFFFFFFF0, SITEDB_IO_FAILED, "far past the end"},
      {freed, SITEDB_RECORD_FREED, "a freed record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SiteData data = kDefault;
    EXPECT_EQ(SitedbGetSiteData(db_, c.id, &data), c.readResult);
    EXPECT_TRUE(data == kDefault) << "left alone";
    // The kept record holds the default data, so zeros written by mistake would show in the file
    // comparison at the end.
    EXPECT_EQ(SitedbSetSiteData(db_, c.id, &kNoSite), c.readResult);
    // Deleting answers "not found" for a freed record too, where reading and setting tell it
    // apart.
    EXPECT_EQ(SitedbDeleteSite(db_, c.id), SITEDB_NOT_FOUND);
    EXPECT_EQ(SitedbAllowSiteForUser(db_, user, c.id, 0), SITEDB_NOT_FOUND);
    EXPECT_EQ(SitedbGetSiteUrlLength(db_, c.id), 0u);
    char buffer[64];
    EXPECT_EQ(SitedbGetSiteUrl(db_, c.id, buffer, sizeof buffer), 0);
  }
  EXPECT_EQ(SitedbDeleteSite(db_, 0), SITEDB_BAD_ARGUMENT);
  EXPECT_EQ(readFile(file("Database.jvw")), records) << "no record changed";
  EXPECT_EQ(storedUrl(kept), "http://example.com/a.html");
}

// The site's own record and text are intact, but its host's chain no longer leads to it. The
// deletion must notice this before it unlinks or frees anything, hence the comparison of the whole
// record file.
TEST_F(SiteTest, DeletionFindsTheRecordInItsHostBeforeChangingAnything) {
  const uint32_t a = add("http://example.com/a.html");
  add("http://example.com/b.html");
  uint32_t host = 0;
  ASSERT_EQ(SitedbFindSite(db_, "http://example.com/", &host, nullptr), SITEDB_DONE);
  // A damaged host whose site chain lost its records.
  test::patchFile(file("Database.jvw"), host + 12, "FF FF FF FF");
  const Bytes records = readFile(file("Database.jvw"));
  EXPECT_EQ(SitedbDeleteSite(db_, a), SITEDB_NOT_FOUND);
  EXPECT_EQ(readFile(file("Database.jvw")), records);
}

TEST_F(SiteTest, ARecordThatCannotBeAllocatedLeavesNoTextBehind) {
  add("http://example.com/");
  const Bytes records = readFile(file("Database.jvw"));
  const uint32_t texts = usedTexts();
  {
    // While this object lives, writes to the record file fail but the string file still works, so
    // a text can be stored before its record fails and must then be released.
    test::FailingWrites failing(file("Database.jvw"));
    // Makes sure the failure really applies to an open file; otherwise the checks below would
    // prove nothing.
    ASSERT_GT(failing.descriptors(), 0u);
    EXPECT_EQ(SitedbAddSite(db_, "http://example.com/a.html", nullptr, nullptr), SITEDB_IO_FAILED);
    // The first URL needs a record under an existing host, while this one needs a host as well, so
    // both ways of adding have to undo their work.
    EXPECT_EQ(SitedbAddSite(db_, "http://new.test/a.html", nullptr, nullptr), SITEDB_IO_FAILED);
  }
  EXPECT_EQ(usedTexts(), texts);
  EXPECT_EQ(readFile(file("Database.jvw")), records);
  EXPECT_EQ(SitedbFindSite(db_, "http://new.test/", nullptr, nullptr), SITEDB_NOT_FOUND);
  // add() expects success, so a half-added site left over from the failed attempts would show up
  // here as already there.
  add("http://example.com/a.html");
  add("http://new.test/a.html");
}

// The URL has two directories, so the level is held between 0 and 2: 9 becomes 2 and -3 becomes 0.
// Level 2 drops both directories and gives key 0.
TEST_F(SiteTest, ANewLevelIsStoredAsTheUrlReachesIt) {
  const uint32_t id = add("http://example.com/a/b/c.html");
  EXPECT_EQ(record(id).countOrDirectoryKey, HashText("a/b"));
  struct Case {
    int level;
    int stored;
    uint32_t key;
  } cases[] = {{9, 2, 0}, {1, 1, HashText("a")}, {0, 0, HashText("a/b")}, {-3, 0, HashText("a/b")}};
  // The same record goes through the cases in turn. After the first one its key is 0, so the later
  // keys must be worked out from the stored URL, not from the old key.
  for (const Case& c : cases) {
    const SiteData data = {1, c.level, 0, 0, 0, 0};
    ASSERT_EQ(SitedbSetSiteData(db_, id, &data), SITEDB_DONE);
    EXPECT_EQ(dataOf(id).urlLevel, c.stored) << c.level;
    EXPECT_EQ(record(id).countOrDirectoryKey, c.key) << c.level;
  }
  const SiteData data = {1, 0, 0, 0, 0, 0};
  EXPECT_EQ(SitedbSetSiteData(db_, id, nullptr), SITEDB_BAD_ARGUMENT);
  EXPECT_EQ(SitedbSetSiteData(0, id, &data), SITEDB_BAD_ARGUMENT);
  EXPECT_EQ(SitedbGetSiteData(db_, id, nullptr), SITEDB_BAD_ARGUMENT);
}

// The length function counts the closing null and the copy function does not: for this
// 22-character URL they answer 23 and 22.
TEST_F(SiteTest, UrlsAreCopiedToTheCallersBuffer) {
  const uint32_t id = add("http://example.com/abc");
  const std::string url = "http://example.com/abc";
  EXPECT_EQ(SitedbGetSiteUrlLength(db_, id), url.size() + 1);
  std::vector<char> buffer(url.size() + 1, 'x');
  EXPECT_EQ(SitedbGetSiteUrl(db_, id, buffer.data(), buffer.size()), int(url.size()));
  EXPECT_EQ(std::string(buffer.data()), url);
  // With 22 bytes there is no room for the null after the full text, so the call answers -1 and
  // leaves the first 21 characters, still terminated.
  EXPECT_EQ(SitedbGetSiteUrl(db_, id, buffer.data(), url.size()), -1);
  EXPECT_EQ(std::string(buffer.data()), url.substr(0, url.size() - 1));
  EXPECT_EQ(SitedbGetSiteUrl(db_, id, nullptr, 10), 0);
  EXPECT_EQ(SitedbGetSiteUrlLength(-1, id), 0u);
}

// The records in order of storing are a, b, the placeholder of b's host, and c. The search starts
// at c, passes over the placeholder and goes on to b and a.
TEST_F(SiteTest, SearchesGoNewestFirstPassingOverPlaceholders) {
  SiteData data{};
  EXPECT_EQ(SitedbFindFirst(db_, &data, nullptr), SITEDB_INVALID_FIND_HANDLE);
  const uint32_t a = add("http://a.test/");
  const uint32_t b = add("http://b.test/page.html");
  const uint32_t c = add("http://c.test/");
  std::vector<uint32_t> found;
  uint32_t id = 0;
  SitedbFindHandle search = SitedbFindFirst(db_, &data, &id);
  ASSERT_NE(search, SITEDB_INVALID_FIND_HANDLE);
  do {
    found.push_back(id);
  } while (SitedbFindNext(search, &data, &id) == SITEDB_DONE);
  // Asking again after the end gives the same answer.
  EXPECT_EQ(SitedbFindNext(search, &data, &id), SITEDB_NOT_FOUND);
  SitedbFindClose(search);
  EXPECT_EQ(found, (std::vector<uint32_t>{c, b, a}));

  // A search reads the records afresh: one freed meanwhile is met as such.
  search = SitedbFindFirst(db_, &data, &id);
  // The search stands at c. Deleting b frees both b and its placeholder, and the next step reports
  // a freed record instead of going on to a.
  ASSERT_EQ(SitedbDeleteSite(db_, b), SITEDB_DONE);
  EXPECT_EQ(SitedbFindNext(search, &data, &id), SITEDB_RECORD_FREED);
  SitedbFindClose(search);
  for (SitedbFindHandle invalid : {0, -1, 777}) {
    EXPECT_EQ(SitedbFindNext(invalid, &data, &id), SITEDB_BAD_ARGUMENT);
    SitedbFindClose(invalid);
  }
}

// Index keys come in ascending order, the hosts of one key in chain order, and each host is
// followed by its sites, newest first. Unlike a search, the enumeration also reports placeholders.
TEST_F(SiteTest, EnumerationVisitsEveryHostChainAndSiteChain) {
  const char* const hosts[] = {"http://h2989.test", "http://h118133.test", "http://h120506.test"};
  const uint32_t root0 = add(std::string(hosts[0]) + "/");
  const uint32_t below1a = add(std::string(hosts[1]) + "/a.html");
  const uint32_t below1b = add(std::string(hosts[1]) + "/b.html");
  const uint32_t placeholder1 = record(root0).nextHost;
  const uint32_t root2 = add(std::string(hosts[2]) + "/");
  const uint32_t below2 = add(std::string(hosts[2]) + "/c.html");
  const uint32_t other = add("http://other.test/");
  using Visit = std::tuple<uint32_t, uint32_t, uint32_t>;  // id, kind, index key
  struct Context {
    std::vector<Visit> visits;
    size_t stopAfter = 100;
  } context;
  // The callback is a plain function pointer, so the lambda captures nothing and reaches its state
  // through the context pointer.
  SiteEnumCallback collect = [](const SiteInfo* info, const SiteData*, void* c) {
    auto* seen = static_cast<Context*>(c);
    seen->visits.emplace_back(info->recordId, info->kind, info->indexKey);
    // The visit that reaches the limit is already recorded: with a limit of 2, the first call
    // answers 1 and the second answers 0, leaving two visits.
    return seen->visits.size() < seen->stopAfter ? 1 : 0;
  };
  ASSERT_EQ(SitedbEnumSites(db_, collect, &context), SITEDB_DONE);
  const uint32_t otherKey = HashTextBackward("http://other.test");
  std::vector<Visit> chained = {
      {root0, SITEDB_KIND_HOST_SITE, 46727},     {placeholder1, SITEDB_KIND_PLACEHOLDER, 46727},
      {below1b, SITEDB_KIND_SITE_RECORD, 46727}, {below1a, SITEDB_KIND_SITE_RECORD, 46727},
      {root2, SITEDB_KIND_HOST_SITE, 46727},     {below2, SITEDB_KIND_SITE_RECORD, 46727}};
  std::vector<Visit> expected;
  // Where the unrelated host appears depends on its hash, so it is placed before or after the
  // group with key 46727.
  if (otherKey < 46727) expected.emplace_back(other, SITEDB_KIND_HOST_SITE, otherKey);
  expected.insert(expected.end(), chained.begin(), chained.end());
  if (otherKey > 46727) expected.emplace_back(other, SITEDB_KIND_HOST_SITE, otherKey);
  EXPECT_EQ(context.visits, expected);

  context = Context{{}, 2};
  ASSERT_EQ(SitedbEnumSites(db_, collect, &context), SITEDB_DONE);
  EXPECT_EQ(context.visits.size(), 2u) << "FALSE stops the enumeration";
  EXPECT_EQ(SitedbEnumSites(db_, nullptr, nullptr), SITEDB_BAD_ARGUMENT);
  EXPECT_EQ(SitedbEnumSites(-1, collect, &context), SITEDB_BAD_HANDLE);
}

// Verification answers "not found" for an id off the record grid or past the end of the file,
// where reading such an id reports an I/O failure.
TEST_F(SiteTest, VerificationTellsRecordsInUseFreeAndUnknown) {
  const uint32_t kept = add("http://example.com/a.html");
  const uint32_t freed = add("http://example.com/b.html");
  ASSERT_EQ(SitedbDeleteSite(db_, freed), SITEDB_DONE);
  EXPECT_EQ(SitedbVerifySite(db_, kept), SITEDB_DONE);
  EXPECT_EQ(SitedbVerifySite(db_, freed), SITEDB_RECORD_FREED);
  EXPECT_EQ(SitedbVerifySite(db_, 25), SITEDB_NOT_FOUND);
  EXPECT_EQ(SitedbVerifySite(db_, 24 + 48 * 100), SITEDB_NOT_FOUND);
  EXPECT_EQ(SitedbVerifySite(-1, kept), SITEDB_BAD_HANDLE);
}

}  // namespace
}  // namespace sitedb
