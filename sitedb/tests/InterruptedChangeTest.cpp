// A database whose writer died part-way through a change: opening it again frees the records
// the change had taken but not yet linked, so the count matches the enumeration.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ForkedChild.h"
#include "SiteChains.h"
#include "SiteDatabase.h"
#include "SiteFixture.h"
#include "StringLists.h"

namespace sitedb {
namespace {

int countSite(const SiteInfo*, const SiteData*, void* context) {
  ++*static_cast<uint32_t*>(context);
  return 1;
}

uint32_t enumerated(SitedbHandle db) {
  uint32_t count = 0;
  EXPECT_EQ(SitedbEnumSites(db, countSite, &count), SITEDB_DONE);
  return count;
}

class InterruptedChangeTest : public test::SiteFixture {
 protected:
  void reopen() {
    SitedbCloseDatabase(db_);
    db_ = SitedbOpenDatabase("Database");
    ASSERT_NE(db_, SITEDB_INVALID_HANDLE);
  }
};

TEST_F(InterruptedChangeTest, OpeningFreesARecordTakenButNeverLinked) {
  const uint32_t kept = add("http://example.com/kept.html");
  // What an add that died before linking leaves: a record on the used list with its text.
  SiteRecord orphan;
  uint32_t orphanId = 0;
  ASSERT_EQ(StoreRecord(*SiteDatabase::find(db_), orphan, "http://example.com/lost.html", orphanId),
            SITEDB_DONE);
  ASSERT_EQ(SitedbGetSiteCount(db_), 3u);
  ASSERT_EQ(enumerated(db_), 2u);

  reopen();
  EXPECT_EQ(SitedbGetSiteCount(db_), 2u);
  EXPECT_EQ(enumerated(db_), 2u);
  EXPECT_EQ(SitedbVerifySite(db_, orphanId), SITEDB_RECORD_FREED);
  EXPECT_EQ(SitedbVerifySite(db_, kept), SITEDB_DONE);
  EXPECT_EQ(add("http://example.com/next.html"), orphanId) << "the freed record is used again";
}

TEST_F(InterruptedChangeTest, OpeningCountsAgainAUsedListAFreeingLeftShort) {
  add("http://example.com/a.html");
  add("http://example.com/b.html");
  const uint32_t freed = add("http://example.com/c.html");
  ASSERT_EQ(SitedbDeleteSite(db_, freed), SITEDB_DONE);
  SitedbCloseDatabase(db_);
  // What a deletion that died between taking the record off the used list and writing the
  // header leaves: the old count.
  test::Bytes bytes = test::readFile(file("Database.jvw"));
  test::putLe32(bytes, 12, 4);
  test::writeFile(file("Database.jvw"), bytes);

  db_ = SitedbOpenDatabase("Database");
  ASSERT_NE(db_, SITEDB_INVALID_HANDLE);
  EXPECT_EQ(SitedbGetSiteCount(db_), 3u);
  EXPECT_EQ(enumerated(db_), 3u);
}

// What a writer killed part-way through a text's store leaves in the string file, made from
// the file's bytes: the header is the one before the store.
TEST_F(InterruptedChangeTest, OpeningMakesTheStringListsAgainWhateverAStoreLeft) {
  struct Case {
    const char* left;
    std::function<void(test::Bytes&, SiteDatabase&)> make;
  } cases[] = {
      {"the free head taken and linked before the used head",
       [](test::Bytes& bytes, SiteDatabase&) {
         const uint32_t usedHead = test::getLe32(bytes, 8), freeHead = test::getLe32(bytes, 20);
         test::putLe32(bytes, freeHead, 10);
         test::putLe32(bytes, freeHead + 4, usedHead);
         test::putLe32(bytes, freeHead + 8, 0);
         test::putLe32(bytes, usedHead + 8, freeHead);
       }},
      {"the free head taken, the used head not yet linked back",
       [](test::Bytes& bytes, SiteDatabase&) {
         const uint32_t usedHead = test::getLe32(bytes, 8), freeHead = test::getLe32(bytes, 20);
         test::putLe32(bytes, freeHead, 10);
         test::putLe32(bytes, freeHead + 4, usedHead);
         test::putLe32(bytes, freeHead + 8, 0);
       }},
      {"a block appended and never linked",
       [](test::Bytes& bytes, SiteDatabase&) {
         const size_t end = bytes.size();
         bytes.resize(end + 64, 0);
         test::putLe32(bytes, end, 40);
         test::putLe32(bytes, end + 4, 0xFFFFFFFF);
         test::putLe32(bytes, end + 8, 0xFFFFFFFF);
       }},
      {"a text stored for a record never taken",
       [](test::Bytes& bytes, SiteDatabase& database) {
         uint32_t offset = 0;
         ASSERT_EQ(StoreText(database, "http://example.com/never.html", offset), SITEDB_DONE);
         bytes.clear();  // stored through the file itself
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.left);
    SitedbCloseDatabase(db_);
    SitedbDeleteDatabase("Database");
    db_ = SitedbCreateDatabase("Database");
    ASSERT_NE(db_, SITEDB_INVALID_HANDLE);
    std::vector<std::pair<uint32_t, std::string>> sites;
    for (const char* url : {"http://example.com/", "http://example.com/a.html",
                            "http://example.com/a-page-with-a-longer-name.html",
                            "http://example.com/b.html", "http://other.test/c.html"}) {
      sites.emplace_back(add(url), url);
    }
    // A deletion in the middle leaves a free block for the store to take.
    ASSERT_EQ(SitedbDeleteSite(db_, sites[2].first), SITEDB_DONE);
    sites.erase(sites.begin() + 2);
    test::Bytes bytes = test::readFile(file("Database.jvs"));
    c.make(bytes, *SiteDatabase::find(db_));
    if (HasFatalFailure()) return;
    if (!bytes.empty()) test::writeFile(file("Database.jvs"), bytes);

    reopen();
    EXPECT_TRUE(StringListsSound(*SiteDatabase::find(db_)));
    for (const auto& [id, url] : sites) EXPECT_EQ(storedUrl(id), url);
    const uint32_t added = add("http://example.com/after.html");
    EXPECT_EQ(storedUrl(added), "http://example.com/after.html");
    EXPECT_EQ(SitedbDeleteSite(db_, sites[1].first), SITEDB_DONE);
    EXPECT_EQ(SitedbGetSiteCount(db_), enumerated(db_));
  }
}

// A writer killed at random moments while it adds and deletes sites.
TEST_F(InterruptedChangeTest, CountMatchesTheEnumerationAfterAnyKill) {
  SitedbCloseDatabase(db_);
  db_ = SITEDB_INVALID_HANDLE;
  auto churn = [](const std::function<void(char)>& send) {
    SitedbHandle db = SitedbOpenDatabase("Database");
    if (db == SITEDB_INVALID_HANDLE) return 1;
    send('r');
    for (uint32_t i = 0;; ++i) {
      // A bounded set of hosts and pages, each added and deleted in turn, so the database
      // stays small however long it runs and every step changes it.
      const std::string host = "http://h" + std::to_string(i % 23) + ".test/";
      const std::string url = i % 3 == 0 ? host : host + "p" + std::to_string(i % 7) + "/";
      uint32_t id = 0;
      SiteData data{};
      if (SitedbAddSite(db, url.c_str(), nullptr, &id) == SITEDB_ALREADY_THERE &&
          SitedbFindSite(db, url.c_str(), &id, &data) == SITEDB_DONE)
        SitedbDeleteSite(db, id);
    }
  };
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  for (int round = 0; round < 50; ++round) {
    test::ForkedChild writer(churn);
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.nextByte(10000), 'r') << "round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    writer.killNow();

    SitedbHandle db = SitedbOpenDatabase("Database");
    ASSERT_NE(db, SITEDB_INVALID_HANDLE) << "round " << round;
    EXPECT_EQ(SitedbGetSiteCount(db), enumerated(db)) << "round " << round;
    // Whatever the kill cut short, the next add and its deletion work.
    const std::string fresh = "http://fresh.test/round" + std::to_string(round) + "/";
    uint32_t id = 0;
    EXPECT_EQ(SitedbAddSite(db, fresh.c_str(), nullptr, &id), SITEDB_DONE) << "round " << round;
    EXPECT_EQ(SitedbDeleteSite(db, id), SITEDB_DONE) << "round " << round;
    SitedbCloseDatabase(db);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace sitedb
