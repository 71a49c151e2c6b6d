// A database whose writer died part-way through a change: opening it again frees the records
// the change had taken but not yet linked, so the count matches the enumeration.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "ForkedChild.h"
#include "SiteChains.h"
#include "SiteDatabase.h"
#include "SiteFixture.h"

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
    SitedbCloseDatabase(db);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace sitedb
