// The site database against SQLite on the same data and the same requests: time to add the
// sites and forbidden lists, the size of the files, and lookups per second on one thread and
// on several threads sharing one database handle (SQLite: one connection per thread), each
// lookup locking on its own and, as the filter looks up the links of one input block, in
// batches under one read hold.
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchData.h"
#include "Sitedb.h"
#include "SqliteSites.h"

namespace {

constexpr int kHosts = 20000;
constexpr int kSites = 100000;
constexpr int kUsers = 10;
constexpr int kForbiddenPerUser = 500;
constexpr int kQueries = 200000;
constexpr int kManyThreads = 8;
constexpr int kBatch = 32;  // lookups under one read hold

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double megabytes(const std::vector<std::string>& files) {
  uint64_t bytes = 0;
  for (const std::string& file : files) {
    std::error_code ec;
    bytes += std::filesystem::file_size(file, ec);
  }
  return bytes / 1e6;
}

// Runs `lookup(thread, query)` over all queries on each of `threads` threads, each starting
// at another place in the list: lookups per second. With `batched`, every kBatch lookups of a
// thread run under one read hold of the site database.
double lookupRate(int threads, const std::function<void(int, const BenchQuery&)>& lookup,
                  const BenchData& data, bool batched = false) {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      ready++;
      while (!go) std::this_thread::yield();
      const size_t n = data.queries.size();
      for (size_t q = 0; q < n; ++q) {
        if (batched && q % kBatch == 0) SitedbBeginRead();
        lookup(t, data.queries[(q + t * n / threads) % n]);
        if (batched && (q % kBatch == kBatch - 1 || q + 1 == n)) SitedbEndRead();
      }
    });
  }
  while (ready < threads) std::this_thread::yield();
  const Clock::time_point start = Clock::now();
  go = true;
  for (std::thread& worker : workers) worker.join();
  return threads * data.queries.size() / secondsSince(start);
}

struct Results {
  double addSeconds = 0;
  double forbidSeconds = 0;
  double megabytes = 0;
  double oneThread = 0;
  double manyThreads = 0;
  double manyThreadsBatched = 0;  // SQLite: the same as manyThreads
  std::vector<int> answers;       // per query: 0 refused, else 1 + access code * 256 + forms
};

int answerCode(bool allowed, const SiteData& data) {
  return allowed ? 1 + data.accessCode * 256 + data.formsBlocked : 0;
}

Results runSitedb(const BenchData& data, const std::string& folder) {
  Results r;
  SitedbHandle db = SitedbCreateDatabase("Database");
  if (db == SITEDB_INVALID_HANDLE) throw std::runtime_error("sitedb: no database");
  std::vector<uint32_t> ids;
  Clock::time_point start = Clock::now();
  for (const BenchSite& site : data.sites) {
    uint32_t id = 0;
    SitedbAddSite(db, site.url.c_str(), &site.data, &id);
    ids.push_back(id);
  }
  r.addSeconds = secondsSince(start);
  start = Clock::now();
  for (const auto& list : data.forbidden) {
    uint32_t user = 0;
    SitedbCreateUser(db, &user);
    for (size_t site : list) SitedbAllowSiteForUser(db, user, ids[site], 0);
  }
  r.forbidSeconds = secondsSince(start);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.push_back(entry.path().string());
  }
  r.megabytes = megabytes(files);

  // The filter's view: its own handle and the active child's user file.
  SitedbHandle filter = SitedbOpenDatabase("Database");
  SitedbUserHandle user = SitedbOpenUser(filter, 0);
  for (const BenchQuery& query : data.queries) {
    SiteData out{};
    r.answers.push_back(
        answerCode(SitedbIsAllowed(filter, user, query.url.c_str(), &out, query.flags), out));
  }
  auto lookup = [&](int, const BenchQuery& query) {
    SiteData out;
    SitedbIsAllowed(filter, user, query.url.c_str(), &out, query.flags);
  };
  r.oneThread = lookupRate(1, lookup, data);
  r.manyThreads = lookupRate(kManyThreads, lookup, data);
  r.manyThreadsBatched = lookupRate(kManyThreads, lookup, data, true);
  SitedbCloseUser(filter, user);
  SitedbCloseDatabase(filter);
  SitedbCloseDatabase(db);
  return r;
}

Results runSqlite(const BenchData& data, const std::string& path) {
  Results r;
  SqliteSites store(path, true);
  std::vector<int64_t> ids;
  Clock::time_point start = Clock::now();
  for (const BenchSite& site : data.sites) ids.push_back(store.add(site.url, site.data));
  r.addSeconds = secondsSince(start);
  start = Clock::now();
  for (size_t user = 0; user < data.forbidden.size(); ++user) {
    for (size_t site : data.forbidden[user]) store.forbid(static_cast<int>(user), ids[site]);
  }
  r.forbidSeconds = secondsSince(start);
  store.checkpoint();
  r.megabytes = megabytes({path, path + "-wal", path + "-shm"});

  for (const BenchQuery& query : data.queries) {
    SiteData out{};
    r.answers.push_back(answerCode(store.isAllowed(0, query.url.c_str(), &out, query.flags), out));
  }
  std::vector<std::unique_ptr<SqliteSites>> readers;
  for (int t = 0; t < kManyThreads; ++t)
    readers.push_back(std::make_unique<SqliteSites>(path, false));
  auto lookup = [&](int thread, const BenchQuery& query) {
    SiteData out;
    readers[thread]->isAllowed(0, query.url.c_str(), &out, query.flags);
  };
  r.oneThread = lookupRate(1, lookup, data);
  r.manyThreads = lookupRate(kManyThreads, lookup, data);
  r.manyThreadsBatched = r.manyThreads;
  return r;
}

// Ratios are comparable only between runs on a quiet machine: above this load they are left
// out of the table.
constexpr double kQuietLoad = 2.0;

void printRow(const char* what, double sitedb, double sqlite, const char* format, bool quiet) {
  char a[32], b[32], ratio[32] = "-";
  std::snprintf(a, sizeof a, format, sitedb);
  std::snprintf(b, sizeof b, format, sqlite);
  if (quiet) std::snprintf(ratio, sizeof ratio, "%.2f", sitedb / sqlite);
  std::printf("| %-28s | %12s | %12s | %13s |\n", what, a, b, ratio);
}

}  // namespace

int main() {
  double load = 0;
  const bool quiet = ::getloadavg(&load, 1) == 1 && load <= kQuietLoad;
  std::printf("machine load at the start: %.2f\n", load);
  // No global statistics lock between SQLite's threads.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  char pattern[] = "/tmp/sitedb-bench.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string root = pattern;
  ::setenv("JOYVALE_ROOT", root.c_str(), 1);
  const std::string folder = root + "/db";
  std::filesystem::create_directories(folder);
  if (SitedbSetDatabasePath(folder.c_str()) != SITEDB_DONE) return 1;

  const BenchData data = MakeBenchData(kHosts, kSites, kUsers, kForbiddenPerUser, kQueries);
  Results sitedb, sqlite;
  try {
    sitedb = runSitedb(data, folder);
    sqlite = runSqlite(data, root + "/sites.sqlite");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sitedb_bench: %s\n", error.what());
    std::filesystem::remove_all(root);
    return 1;
  }

  size_t allowed = 0, agree = 0;
  for (size_t q = 0; q < data.queries.size(); ++q) {
    allowed += sitedb.answers[q] != 0;
    agree += sitedb.answers[q] == sqlite.answers[q];
  }
  std::printf(
      "%d sites over %d hosts, %d users forbidding %d sites each; %d requested URLs,"
      " %.0f%% allowed; answers agree: %zu of %zu\n\n",
      kSites, kHosts, kUsers, kForbiddenPerUser, kQueries, 100.0 * allowed / data.queries.size(),
      agree, data.queries.size());
  std::printf("| %-28s | %12s | %12s | %13s |\n", "", "sitedb", "SQLite", "sitedb/SQLite");
  std::printf("|------------------------------|--------------|--------------|---------------|\n");
  printRow("adding the sites (s)", sitedb.addSeconds, sqlite.addSeconds, "%.2f", quiet);
  printRow("forbidding (s)", sitedb.forbidSeconds, sqlite.forbidSeconds, "%.2f", quiet);
  printRow("files (MB)", sitedb.megabytes, sqlite.megabytes, "%.1f", true);
  printRow("lookups/s, 1 thread", sitedb.oneThread, sqlite.oneThread, "%.0f", quiet);
  char label[64];
  std::snprintf(label, sizeof label, "lookups/s, %d threads", kManyThreads);
  printRow(label, sitedb.manyThreads, sqlite.manyThreads, "%.0f", quiet);
  std::snprintf(label, sizeof label, "lookups/s, %d thr., %d a hold", kManyThreads, kBatch);
  printRow(label, sitedb.manyThreadsBatched, sqlite.manyThreadsBatched, "%.0f", quiet);
  if (!quiet) {
    std::printf("\nNo ratio of times or rates: the machine's load (%.2f) was above %.0f.\n", load,
                kQuietLoad);
  }
  std::filesystem::remove_all(root);
  return agree == data.queries.size() ? 0 : 1;
}
