// Lookups on many threads of one process, on one database handle, while another process adds,
// forbids and deletes sites: every answer is one the database could give at some moment.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ForkedChild.h"
#include "SitedbFixture.h"

namespace sitedb {
namespace {

constexpr int kStableHosts = 36;
constexpr int kChurnSites = 60;
constexpr int kChurnCycles = 20;
constexpr int kReaders = 8;

SiteData marked(int access, uint8_t marker) {
  return SiteData{access, 0, marker, 0, 0, 0};
}

std::string stableHost(int i) {
  return "http://s" + std::to_string(i) + ".test";
}

std::string churnHost(int k) {
  return "http://c" + std::to_string(k) + ".test";
}

// The other process: adds sites on hosts of their own (enough to split the index's root and
// merge it again) and below the stable hosts (where they never cover the stable pages),
// forbids them to the user, and deletes them again.
int churn(const std::function<void(char)>& send) {
  SitedbHandle db = SitedbOpenDatabase("Database");
  if (db == SITEDB_INVALID_HANDLE) return 2;
  for (int cycle = 0; cycle < kChurnCycles; ++cycle) {
    std::vector<uint32_t> ids;
    for (int k = 0; k < kChurnSites; ++k) {
      const SiteData root = marked(1, static_cast<uint8_t>(100 + k));
      const SiteData pages = marked(2, 200);
      uint32_t id = 0;
      if (SitedbAddSite(db, (churnHost(k) + "/").c_str(), &root, &id) != SITEDB_DONE) return 3;
      ids.push_back(id);
      const std::string below = stableHost(k % kStableHosts) + "/churn/x" + std::to_string(k);
      if (SitedbAddSite(db, below.c_str(), &pages, &id) != SITEDB_DONE) return 4;
      ids.push_back(id);
      if (SitedbAllowSiteForUser(db, 0, id, cycle % 2) != SITEDB_DONE) return 5;
    }
    for (uint32_t id : ids) {
      if (SitedbDeleteSite(db, id) != SITEDB_DONE) return 6;
    }
    send('c');
  }
  SitedbCloseDatabase(db);
  return 0;
}

class LookupConcurrencyTest : public test::SitedbFixture {};

TEST_F(LookupConcurrencyTest, ThreadsLookingUpSeeNoTornAnswersWhileAnotherProcessWrites) {
  SitedbHandle db = SitedbCreateDatabase("Database");
  ASSERT_NE(db, SITEDB_INVALID_HANDLE);
  uint32_t user = 0;
  ASSERT_EQ(SitedbCreateUser(db, &user), SITEDB_DONE);
  for (int i = 0; i < kStableHosts; ++i) {
    const SiteData kids = marked(1, static_cast<uint8_t>(i));
    ASSERT_EQ(SitedbAddSite(db, (stableHost(i) + "/kids/index.html").c_str(), &kids, nullptr),
              SITEDB_DONE);
  }
  SitedbUserHandle userHandle = SitedbOpenUser(db, user);
  ASSERT_NE(userHandle, 0u);

  test::ForkedChild writer(churn);
  ASSERT_TRUE(writer.started());

  std::atomic<bool> stop{false};
  std::atomic<long> lookups{0};
  std::mutex failureMutex;
  std::vector<std::string> failures;
  auto fail = [&](const std::string& what) {
    std::lock_guard<std::mutex> lock(failureMutex);
    if (failures.size() < 10) failures.push_back(what);
  };
  auto reader = [&](int thread) {
    const SitedbUserHandle withUser = thread % 2 == 0 ? userHandle : 0;
    // Some threads look up in batches under a read hold, as the filter does for the links
    // of an input block: no write comes between two lookups of one batch.
    const bool batched = thread % 4 < 2;
    for (int round = 0; !stop; ++round) {
      if (batched) SitedbBeginRead();
      const int i = (round + thread) % kStableHosts;
      const int k = (round + thread) % kChurnSites;
      SiteData data{};
      const std::string stable = stableHost(i) + "/kids/page" + std::to_string(round) + ".html";
      if (SitedbIsAllowed(db, withUser, stable.c_str(), &data, 1) != 1 || data.formsBlocked != i ||
          data.accessCode != 1) {
        fail("stable page " + stable);
      }
      const std::string churned = churnHost(k) + "/page.html";
      data = marked(9, 9);
      if (SitedbIsAllowed(db, withUser, churned.c_str(), &data, 0) == 1
              ? data.formsBlocked != 100 + k
              : data.formsBlocked != 9) {
        fail("churned site " + churned);
      }
      const std::string below = stableHost(k % kStableHosts) + "/churn/y.html";
      data = marked(9, 9);
      const int answer = SitedbIsAllowed(db, withUser, below.c_str(), &data, 0);
      if (answer == 1 ? data.formsBlocked != 200 || data.accessCode != 2 : data.formsBlocked != 9) {
        fail("churned page " + below);
      }
      const std::string outside = stableHost(i) + "/adult/page.html";
      if (SitedbIsAllowed(db, withUser, outside.c_str(), nullptr, 1) != 0) fail(outside);
      lookups += 4;
      if (batched) {
        int whole = 0;
        if (SitedbIsAllowedInDirectory(db, withUser, below.c_str(), nullptr, 0, &whole) != answer)
          fail("a write between two lookups of one batch: " + below);
        SitedbEndRead();
      }
      // The readers of one process share their hold on the database: the writer gets in
      // when no lookup of this process runs.
      std::this_thread::yield();
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kReaders; ++t) threads.emplace_back(reader, t);
  // Until the writer has done its cycles, and two seconds at most.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int cycles = 0;
  while (cycles < kChurnCycles && std::chrono::steady_clock::now() < deadline) {
    if (writer.nextByte(100) == 'c') cycles++;
  }
  stop = true;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(writer.exitCode(30000), 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_GT(lookups.load(), 0);
  SitedbCloseUser(db, userHandle);
  SitedbCloseDatabase(db);
  SitedbHandle reopened = SitedbOpenDatabase("Database");
  EXPECT_EQ(SitedbGetSiteCount(reopened), static_cast<uint32_t>(2 * kStableHosts));
  SitedbCloseDatabase(reopened);
}

}  // namespace
}  // namespace sitedb
