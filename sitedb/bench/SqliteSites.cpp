/*
 * Answers the benchmark's add, forbid and lookup calls from SQLite tables, using the site
 * database's own URL handling, keys and matching so that the answers can be compared. The
 * constructor prepares the statements that the other methods bind, step and reset. A lookup reads
 * the sites of the requested host in a fixed order, sifts them by directory key, confirms with
 * RecordMatchesUrl and asks isForbidden. The statements are shared state, so an object serves one
 * thread at a time.
 */
#include "SqliteSites.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "RecordMatchesUrl.h"
#include "SiteUrl.h"

namespace {

void check(int result, sqlite3* db) {
  // sqlite3_step reports success as SQLITE_ROW or SQLITE_DONE, the other calls as SQLITE_OK.
  if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

}  // namespace

SqliteSites::SqliteSites(const std::string& path, bool create) {
  check(
      sqlite3_open_v2(
          path.c_str(), &db_,
          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0), nullptr),
      db_);
  // With WAL, synchronous=NORMAL syncs at checkpoints instead of at each commit.
  check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     nullptr),
        db_);
  // Comes before the statements are prepared, as SQLite compiles them against existing tables.
  // Without IF NOT EXISTS, a file that already has the tables makes the constructor throw.
  if (create) {
    check(sqlite3_exec(db_,
                       "CREATE TABLE sites(id INTEGER PRIMARY KEY, host TEXT NOT NULL,"
                       " root INTEGER, dirkey INTEGER, url TEXT NOT NULL, access INTEGER,"
                       " level INTEGER, forms INTEGER, scripts INTEGER, java INTEGER);"
                       "CREATE INDEX sites_host ON sites(host);"
                       "CREATE TABLE forbidden(user INTEGER, site INTEGER,"
                       " PRIMARY KEY(user, site)) WITHOUT ROWID;",
                       nullptr, nullptr, nullptr),
          db_);
  }
  insert_ = prepare(
      "INSERT INTO sites(host, root, dirkey, url, access, level, forms, scripts, java)"
      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  // Forbidding a site twice for one user would break the primary key; OR IGNORE turns it into a
  // no-op.
  forbid_ = prepare("INSERT OR IGNORE INTO forbidden(user, site) VALUES(?1, ?2)");
  // isAllowed relies on this order: root rows first, then falling ids.
  host_ = prepare(
      "SELECT id, root, dirkey, url, access, level, forms, scripts, java FROM sites"
      " WHERE host = ?1 ORDER BY root DESC, id DESC");
  forbidden_ = prepare("SELECT 1 FROM forbidden WHERE user = ?1 AND site = ?2");
}

SqliteSites::~SqliteSites() {
  // Has to precede the close, since sqlite3_close refuses a connection that still has statements.
  for (sqlite3_stmt* statement : {insert_, forbid_, host_, forbidden_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteSites::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr), db_);
  return statement;
}

int64_t SqliteSites::add(const std::string& url, const SiteData& data) {
  const sitedb::SiteUrl site(url.c_str(), sitedb::UrlSource::kCaller);
  // 0 says that nothing was added; SQLite numbers the rows of a new table from 1.
  if (site.status() != SITEDB_DONE) return 0;
  sqlite3_bind_text(insert_, 1, site.hostText().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(insert_, 2, site.isRoot() ? 1 : 0);
  // Bound as 64 bits because the key is unsigned: one above 2147483647 would turn negative as an
  // int.
  sqlite3_bind_int64(insert_, 3, sitedb::DirectoryKey(site.parts(), data.urlLevel));
  sqlite3_bind_text(insert_, 4, site.text().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(insert_, 5, data.accessCode);
  sqlite3_bind_int(insert_, 6, data.urlLevel);
  sqlite3_bind_int(insert_, 7, data.formsBlocked);
  sqlite3_bind_int(insert_, 8, data.scriptsBlocked);
  sqlite3_bind_int(insert_, 9, data.javaBlocked);
  check(sqlite3_step(insert_), db_);
  sqlite3_reset(insert_);
  return sqlite3_last_insert_rowid(db_);
}

void SqliteSites::forbid(int user, int64_t site) {
  sqlite3_bind_int(forbid_, 1, user);
  sqlite3_bind_int64(forbid_, 2, site);
  check(sqlite3_step(forbid_), db_);
  sqlite3_reset(forbid_);
}

void SqliteSites::checkpoint() {
  // Moves the log into the database file and cuts it to zero length, so file sizes taken
  // afterwards do not count the same data twice.
  check(sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), db_);
}

bool SqliteSites::isForbidden(int user, int64_t site) {
  // May run while host_ stands between two rows: separate statements of one connection can be
  // interleaved.
  sqlite3_bind_int(forbidden_, 1, user);
  sqlite3_bind_int64(forbidden_, 2, site);
  const bool listed = sqlite3_step(forbidden_) == SQLITE_ROW;
  sqlite3_reset(forbidden_);
  return listed;
}

bool SqliteSites::isAllowed(int user, const char* url, SiteData* data, uint32_t flags) {
  const sitedb::SiteUrl requested(url, sitedb::UrlSource::kRequest);
  if (requested.status() != SITEDB_DONE) return false;
  std::vector<uint32_t> keys(32);
  // The first call stores up to 32 keys but returns the full number. For 40 the vector grows to 40
  // and the second call fills it; for 3 it shrinks to 3.
  keys.resize(sitedb::DirectoryPrefixKeys(requested.parts(), keys.data(), 32));
  if (keys.size() > 32) {
    sitedb::DirectoryPrefixKeys(requested.parts(), keys.data(), static_cast<int>(keys.size()));
  }
  // SQLITE_STATIC makes no copy, so the text of `requested` has to stay in place until the
  // stepping ends.
  sqlite3_bind_text(host_, 1, requested.hostText().c_str(), -1, SQLITE_STATIC);
  bool allowed = false;
  bool decided = false;
  SiteData deciding{};
  // The root site first, then the others newest first: the oldest covering one decides.
  while (!decided && sqlite3_step(host_) == SQLITE_ROW) {
    sitedb::SiteRecord record;
    record.data = SiteData{sqlite3_column_int(host_, 4),
                           sqlite3_column_int(host_, 5),
                           static_cast<uint8_t>(sqlite3_column_int(host_, 6)),
                           static_cast<uint8_t>(sqlite3_column_int(host_, 7)),
                           static_cast<uint8_t>(sqlite3_column_int(host_, 8)),
                           0};
    const int64_t id = sqlite3_column_int64(host_, 0);
    if (sqlite3_column_int(host_, 1) != 0) {
      // A matching root site that is not forbidden decides at once. A forbidden one does not
      // refuse the request: the host's other sites are still tried.
      if (sitedb::RecordMatchesUrl(record, requested.hostText().c_str(), requested.parts(),
                                   flags | sitedb::kHostRoot) &&
          !isForbidden(user, id)) {
        allowed = decided = true;
        deciding = record.data;
      }
      continue;
    }
    const uint32_t key = static_cast<uint32_t>(sqlite3_column_int64(host_, 2));
    // A cheap sift by hash; different paths can share a key, so the text is still compared below.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    // The pointer belongs to SQLite and lasts until host_ is stepped or reset.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(host_, 3));
    if (!sitedb::RecordMatchesUrl(record, text, requested.parts(), flags)) continue;
    // `decided` stays false, so a later covering row replaces the answer: with id 9 allowed and
    // then id 4 forbidden, the request is refused.
    allowed = !isForbidden(user, id);
    if (allowed) deciding = record.data;
  }
  sqlite3_reset(host_);
  // On a refusal the caller's `data` is left untouched.
  if (allowed && data != nullptr) *data = deciding;
  return allowed;
}
