// The filter's view of a database whose files change under it: its handles keep reading while
// a file is cut short from outside (refusing every lookup until the file is whole again,
// never faulting) and follow files that the desk's rebuild removes and makes anew.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "ForkedChild.h"
#include "SiteFixture.h"

namespace sitedb {
namespace {

using namespace std::chrono_literals;

// A change made from outside the library is counted by the reading thread of the folder's
// watch a moment after it is made.
void letTheWatchSeeIt() {
  std::this_thread::sleep_for(200ms);
}

// Whether `holds` becomes true within a few seconds.
bool eventually(const std::function<bool()>& holds) {
  for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(10ms)) {
    if (holds()) return true;
  }
  return holds();
}

class FileChangesTest : public test::SiteFixture {
 protected:
  void SetUp() override {
    SiteFixture::SetUp();
    for (int i = 0; i < 40; ++i) {
      const std::string host = "http://host" + std::to_string(i % 8) + ".test/";
      sites_.push_back(host + "page" + std::to_string(i) + ".html");
      add(sites_.back());
    }
    kid_ = createUser();
    forbidden_ = "http://forbidden.test/";
    ASSERT_EQ(SitedbAllowSiteForUser(db_, kid_, add(forbidden_), 0), SITEDB_DONE);
    reader_ = SitedbOpenDatabase("Database");
    ASSERT_NE(reader_, SITEDB_INVALID_HANDLE);
    user_ = SitedbOpenUser(reader_, kid_);
    ASSERT_NE(user_, 0u);
  }
  void TearDown() override {
    SitedbCloseUser(reader_, user_);
    SitedbCloseDatabase(reader_);
    SiteFixture::TearDown();
  }

  bool allowed(const std::string& url) {
    return SitedbIsAllowed(reader_, user_, url.c_str(), nullptr, 1) != 0;
  }
  // How many of the sites the filter allows the child, each looked up a few times, so the
  // files are read often enough to be mapped.
  int allowedSites() {
    int count = 0;
    for (int round = 0; round < 4; ++round) {
      for (const std::string& url : sites_) count += allowed(url) ? 1 : 0;
    }
    return count / 4;
  }

  std::vector<std::string> sites_;
  std::string forbidden_;
  uint32_t kid_ = 0;
  SitedbHandle reader_ = SITEDB_INVALID_HANDLE;
  SitedbUserHandle user_ = 0;
};

TEST_F(FileChangesTest, AFileCutShortRefusesEveryLookupUntilItIsWholeAgain) {
  const int all = static_cast<int>(sites_.size());
  for (const char* name : {"user0000.jvx", "Database.jvx", "Database.jvs", "Database.jvw"}) {
    for (double kept : {0.0, 0.5}) {
      SCOPED_TRACE(std::string(name) + (kept == 0 ? " cut to nothing" : " cut to half"));
      ASSERT_EQ(allowedSites(), all);
      EXPECT_FALSE(allowed(forbidden_));
      const std::string path = file(name);
      const test::Bytes whole = test::readFile(path);
      std::filesystem::resize_file(path, static_cast<uintmax_t>(whole.size() * kept));
      // A file cut to nothing is met by the very next read.
      if (kept == 0) {
        EXPECT_EQ(allowedSites(), 0) << "at once";
      }
      letTheWatchSeeIt();
      EXPECT_EQ(allowedSites(), 0);
      EXPECT_EQ(allowedSites(), 0) << "still refused at the next look";
      // Written back in place, as a copy over the file does.
      test::writeFile(path, whole);
      letTheWatchSeeIt();
      EXPECT_EQ(allowedSites(), all);
      EXPECT_FALSE(allowed(forbidden_));
    }
  }
}

// Cuts that land while other threads read the mapped files: no read faults the process, and
// the lookups pass again once the files are whole.
TEST_F(FileChangesTest, ThreadsReadingWhileFilesAreCutGoOnAndRecover) {
  const int all = static_cast<int>(sites_.size());
  ASSERT_EQ(allowedSites(), all);
  std::atomic<bool> stop{false};
  std::atomic<long> lookups{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 8; ++t) {
    readers.emplace_back([&, t] {
      for (size_t i = t; !stop; ++i) {
        allowed(sites_[i % sites_.size()]);
        lookups++;
      }
    });
  }
  for (const char* name : {"user0000.jvx", "Database.jvx", "Database.jvs", "Database.jvw"}) {
    const std::string path = file(name);
    const test::Bytes whole = test::readFile(path);
    for (size_t kept : {size_t{0}, whole.size() / 2, size_t{0}}) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(kept));
      const long before = lookups;
      std::filesystem::resize_file(path, kept);
      while (lookups < before + 1000) std::this_thread::yield();
      letTheWatchSeeIt();
      EXPECT_EQ(allowedSites(), 0);
      test::writeFile(path, whole);
      letTheWatchSeeIt();
      EXPECT_EQ(allowedSites(), all);
    }
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_FALSE(allowed(forbidden_));
}

// A change this process makes stops the watch noting writes for a moment; a cut made from
// outside after the change, while nothing else happens in the folder, is still counted.
TEST_F(FileChangesTest, ACutAfterAChangeOfThisProcessIsCounted) {
  for (const char* name : {"user0000.jvx", "Database.jvx", "Database.jvs", "Database.jvw"}) {
    SCOPED_TRACE(name);
    // Long enough for the watch to note writes again after the changes made before.
    letTheWatchSeeIt();
    letTheWatchSeeIt();
    letTheWatchSeeIt();
    ASSERT_EQ(SitedbSetActiveUser(db_, kid_), SITEDB_DONE);
    // The first site was added first: what its lookup reads lies mostly in the first half
    // of each file, so the lookup is refused because the cut is counted, not because it
    // reads past the new end.
    ASSERT_TRUE(allowed(sites_[0]));
    const std::string path = file(name);
    const test::Bytes whole = test::readFile(path);
    std::filesystem::resize_file(path, whole.size() / 2);
    EXPECT_TRUE(eventually([&] { return !allowed(sites_[0]); }));
    test::writeFile(path, whole);
    EXPECT_TRUE(eventually([&] { return allowed(sites_[0]); }));
  }
}

TEST_F(FileChangesTest, HandlesFollowADatabaseRemovedAndMadeAgain) {
  ASSERT_EQ(allowedSites(), static_cast<int>(sites_.size()));
  // The desk's rebuild: the database goes, and comes back with other sites and lists.
  SitedbCloseDatabase(db_);
  ASSERT_EQ(SitedbDeleteDatabase("Database"), SITEDB_DONE);
  EXPECT_EQ(allowedSites(), 0) << "answered from removed files";

  db_ = SitedbCreateDatabase("Database");
  ASSERT_NE(db_, SITEDB_INVALID_HANDLE);
  const std::string fresh = "http://fresh.test/page.html";
  const std::string kept = sites_[0];
  const uint32_t freshId = add(fresh);
  const uint32_t keptId = add(kept);
  ASSERT_EQ(createUser(), kid_);
  ASSERT_EQ(SitedbAllowSiteForUser(db_, kid_, keptId, 0), SITEDB_DONE);
  EXPECT_TRUE(allowed(fresh));
  EXPECT_FALSE(allowed(kept));
  EXPECT_FALSE(allowed(sites_[1])) << "a site of the removed database";

  // The child's list changes to forbid another site, then a copy of the list as it was
  // replaces it. A second child forbids both, so the lookups read the list for each.
  const uint32_t other = createUser();
  ASSERT_EQ(SitedbAllowSiteForUser(db_, other, freshId, 0), SITEDB_DONE);
  ASSERT_EQ(SitedbAllowSiteForUser(db_, other, keptId, 0), SITEDB_DONE);
  const std::string list = file("user0000.jvx");
  std::filesystem::copy_file(list, list + ".saved");
  ASSERT_EQ(SitedbAllowSiteForUser(db_, kid_, keptId, 1), SITEDB_DONE);
  ASSERT_EQ(SitedbAllowSiteForUser(db_, kid_, freshId, 0), SITEDB_DONE);
  EXPECT_FALSE(allowed(fresh));
  EXPECT_TRUE(allowed(kept));
  // Put back from outside the library, as a restore from a copy does.
  std::filesystem::rename(list + ".saved", list);
  EXPECT_TRUE(eventually([&] { return allowed(fresh) && !allowed(kept); }));
}

// The desk's rebuild made by another process: the next lookup here is decided by the new files.
TEST_F(FileChangesTest, ARebuildByAnotherProcessDecidesTheNextLookup) {
  ASSERT_EQ(allowedSites(), static_cast<int>(sites_.size()));
  const std::string fresh = "http://fresh.test/";
  test::ForkedChild desk([&](const std::function<void(char)>&) {
    SitedbCloseDatabase(db_);
    if (SitedbDeleteDatabase("Database") != SITEDB_DONE) return 1;
    SitedbHandle rebuilt = SitedbCreateDatabase("Database");
    uint32_t id = 0, kid = 0;
    return SitedbAddSite(rebuilt, fresh.c_str(), nullptr, &id) == SITEDB_DONE &&
                   SitedbCreateUser(rebuilt, &kid) == SITEDB_DONE && kid == kid_
               ? 0
               : 1;
  });
  ASSERT_EQ(desk.exitCode(60000), 0);
  EXPECT_TRUE(allowed(fresh));
  EXPECT_EQ(allowedSites(), 0) << "a site of the removed database";
}

}  // namespace
}  // namespace sitedb
