// The registry store on SQLite.
//
// File format (schema version 1, PRAGMA user_version):
//
//   reg_keys(id, parent, name, fold)    one row per key; `parent` is the id of the parent key,
//                                       NULL for the two hive roots, which have the fixed ids
//                                       1 (HKEY_LOCAL_MACHINE) and 2 (HKEY_CURRENT_USER) and are
//                                       never deleted. `name` is the name as created, `fold` the
//                                       same name upper-cased (ASCII only); (parent, fold) is
//                                       unique, so lookups ignore case and enumeration by fold
//                                       gives the case-insensitive order Windows gives.
//   reg_values(key_id, name, fold, type, data)
//                                       one row per value of a key; the empty name is the
//                                       key's default value; `data` holds the raw bytes as the
//                                       caller gave them; (key_id, fold) is the primary key.
//
// Every reading call runs in one read transaction and every writing call in one write
// transaction (BEGIN IMMEDIATE, so waiting for another writer goes through the busy handler
// instead of failing on a lock upgrade). The file is in WAL mode with a busy time-out, so
// readers never wait for writers and several processes can write the same keys at once.
#include "RegistryStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "AsciiCase.h"
#include "DataRoot.h"

namespace jv {
namespace {

constexpr int kSchemaVersion = 1;
// Long enough for a burst of writers on a slow disk; a caller blocked longer than this gets
// REG_STORE_FAILED rather than hanging.
constexpr int kBusyTimeoutMs = 15000;
constexpr size_t kMaxKeyNameLength = 255;      // as on Windows
constexpr size_t kMaxValueNameLength = 16383;  // as on Windows

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS reg_values(
  key_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key_id, fold)) WITHOUT ROWID;
INSERT OR IGNORE INTO reg_keys(id, parent, name, fold) VALUES
  (1, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),
  (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER');
PRAGMA user_version = 1;
)sql";

constexpr const char* kFindKey = "SELECT id FROM reg_keys WHERE parent = ?1 AND fold = ?2";
constexpr const char* kInsertKey = "INSERT INTO reg_keys(parent, name, fold) VALUES(?1, ?2, ?3)";
constexpr const char* kHasSubkey = "SELECT 1 FROM reg_keys WHERE parent = ?1 LIMIT 1";
constexpr const char* kSubkeyNames = "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY fold";
constexpr const char* kValueNames = "SELECT name FROM reg_values WHERE key_id = ?1 ORDER BY fold";
constexpr const char* kSelectValue =
    "SELECT type, data FROM reg_values WHERE key_id = ?1 AND fold = ?2";
// A new spelling of an existing value's name leaves the stored name alone, as Windows does.
constexpr const char* kUpsertValue =
    "INSERT INTO reg_values(key_id, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key_id, fold) DO UPDATE SET type = excluded.type, data = excluded.data";
constexpr const char* kDeleteValue = "DELETE FROM reg_values WHERE key_id = ?1 AND fold = ?2";
constexpr const char* kDeleteTreeValues =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
    "SELECT k.id FROM reg_keys k JOIN tree t ON k.parent = t.id) "
    "DELETE FROM reg_values WHERE key_id IN tree";
// The hive roots stay, so a tree deleted from a root empties it.
constexpr const char* kDeleteTreeKeys =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
    "SELECT k.id FROM reg_keys k JOIN tree t ON k.parent = t.id) "
    "DELETE FROM reg_keys WHERE id IN tree AND id > 2";

long errorFromSqlite(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return REG_OK;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return REG_ACCESS_DENIED;
    default:
      return REG_STORE_FAILED;
  }
}

sqlite3_int64 rootId(Hive hive) {
  return hive == Hive::LocalMachine ? 1 : 2;
}

// Splits a key path into its names. The empty path is the hive root; one final '\' is
// allowed, as RegCreateKeyEx allows it; an empty name elsewhere, a NUL or an over-long name
// is REG_INVALID_PARAMETER.
long splitPath(std::string_view path, std::vector<std::string_view>& names) {
  names.clear();
  if (path.empty()) return REG_OK;
  if (path.back() == '\\') path.remove_suffix(1);
  while (true) {
    size_t cut = path.find('\\');
    std::string_view name = path.substr(0, cut);
    if (name.empty() || name.size() > kMaxKeyNameLength ||
        name.find('\0') != std::string_view::npos) {
      return REG_INVALID_PARAMETER;
    }
    names.push_back(name);
    if (cut == std::string_view::npos) return REG_OK;
    path.remove_prefix(cut + 1);
  }
}

bool validValueName(const std::string& name) {
  return name.size() <= kMaxValueNameLength && name.find('\0') == std::string::npos;
}

// A cached prepared statement, bound for one use and reset when the use ends.
class Query {
 public:
  explicit Query(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Query() {
    if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  bool prepared() const { return stmt_ != nullptr; }
  Query& bind(int index, sqlite3_int64 value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Query& bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& bind(int index, const std::vector<uint8_t>& bytes) {
    // A null pointer would bind SQL NULL; an empty value is a zero-length blob.
    static const uint8_t kEmpty = 0;
    sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(),
                      static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  sqlite3_int64 integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string text(int column) const {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return std::string(chars ? chars : "", sqlite3_column_bytes(stmt_, column));
  }
  std::vector<uint8_t> blob(int column) const {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    return std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(stmt_, column));
  }

 private:
  sqlite3_stmt* stmt_;
};

class SqliteRegistryStore final : public RegistryStore {
 public:
  explicit SqliteRegistryStore(sqlite3* db) : db_(db) {}
  ~SqliteRegistryStore() override {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
  }

  long createKey(Hive hive, const std::string& path, bool* created) override {
    if (created) *created = false;
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    bool made = false;
    long rc = write([&] {
      sqlite3_int64 id;
      return ensureKey(hive, names, id, &made);
    });
    if (created) *created = rc == REG_OK && made;  // not when the transaction rolled back
    return rc;
  }

  long openKey(Hive hive, const std::string& path) override {
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    return read([&] {
      sqlite3_int64 id;
      return findKey(hive, names, id);
    });
  }

  long deleteKey(Hive hive, const std::string& path) override {
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    if (names.empty()) return REG_ACCESS_DENIED;  // a hive root is never deleted
    return write([&] {
      sqlite3_int64 id;
      if (long rc = findKey(hive, names, id); rc != REG_OK) return rc;
      Query children(statement(kHasSubkey));
      int step = children.bind(1, id).step();
      if (step == SQLITE_ROW) return static_cast<long>(REG_KEY_HAS_CHILDREN);
      if (step != SQLITE_DONE) return errorFromSqlite(step);
      return deleteTreeAt(id);
    });
  }

  long deleteTree(Hive hive, const std::string& path) override {
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    return write([&] {
      sqlite3_int64 id;
      if (long rc = findKey(hive, names, id); rc != REG_OK) return rc;
      return deleteTreeAt(id);
    });
  }

  long setValue(Hive hive, const std::string& path, const std::string& name, RegType type,
                const std::vector<uint8_t>& data) override {
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    if (!validValueName(name)) return REG_INVALID_PARAMETER;
    return write([&] {
      sqlite3_int64 id;
      if (long rc = ensureKey(hive, names, id, nullptr); rc != REG_OK) return rc;
      Query upsert(statement(kUpsertValue));
      upsert.bind(1, id).bind(2, name).bind(3, asciiUpper(name)).bind(4, type).bind(5, data);
      return errorFromSqlite(upsert.step());
    });
  }

  long queryValue(Hive hive, const std::string& path, const std::string& name,
                  RegValue& out) override {
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    if (!validValueName(name)) return REG_INVALID_PARAMETER;
    return read([&] {
      sqlite3_int64 id;
      if (long rc = findKey(hive, names, id); rc != REG_OK) return rc;
      Query select(statement(kSelectValue));
      int step = select.bind(1, id).bind(2, asciiUpper(name)).step();
      if (step == SQLITE_DONE) return static_cast<long>(REG_NOT_FOUND);
      if (step != SQLITE_ROW) return errorFromSqlite(step);
      out.type = static_cast<RegType>(select.integer(0));
      out.data = select.blob(1);
      return static_cast<long>(REG_OK);
    });
  }

  long deleteValue(Hive hive, const std::string& path, const std::string& name) override {
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    if (!validValueName(name)) return REG_INVALID_PARAMETER;
    return write([&] {
      sqlite3_int64 id;
      if (long rc = findKey(hive, names, id); rc != REG_OK) return rc;
      Query erase(statement(kDeleteValue));
      int step = erase.bind(1, id).bind(2, asciiUpper(name)).step();
      if (step != SQLITE_DONE) return errorFromSqlite(step);
      return sqlite3_changes(db_) ? static_cast<long>(REG_OK) : static_cast<long>(REG_NOT_FOUND);
    });
  }

  long enumSubkeys(Hive hive, const std::string& path, std::vector<std::string>& out) override {
    return enumerate(hive, path, kSubkeyNames, out);
  }

  long enumValues(Hive hive, const std::string& path, std::vector<std::string>& out) override {
    return enumerate(hive, path, kValueNames, out);
  }

 private:
  sqlite3_stmt* statement(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      return nullptr;
    }
    statements_.emplace(sql, stmt);
    return stmt;
  }

  // Runs `body` in one transaction, committing when it answers REG_OK and rolling back
  // otherwise. Reads take a read transaction so that a call sees one state of the file.
  template <typename Body>
  long transaction(const char* begin, Body&& body) {
    std::lock_guard<std::mutex> hold(mutex_);
    int rc = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return errorFromSqlite(rc);
    long result = body();
    if (result == REG_OK) {
      rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return REG_OK;
      result = errorFromSqlite(rc);
    }
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
  }
  template <typename Body>
  long read(Body&& body) {
    return transaction("BEGIN", std::forward<Body>(body));
  }
  template <typename Body>
  long write(Body&& body) {
    return transaction("BEGIN IMMEDIATE", std::forward<Body>(body));
  }

  long findChild(sqlite3_int64 parent, std::string_view name, sqlite3_int64& id) {
    Query find(statement(kFindKey));
    int step = find.bind(1, parent).bind(2, asciiUpper(name)).step();
    if (step == SQLITE_DONE) return REG_NOT_FOUND;
    if (step != SQLITE_ROW) return errorFromSqlite(step);
    id = find.integer(0);
    return REG_OK;
  }

  long findKey(Hive hive, const std::vector<std::string_view>& names, sqlite3_int64& id) {
    id = rootId(hive);
    for (std::string_view name : names) {
      if (long rc = findChild(id, name, id); rc != REG_OK) return rc;
    }
    return REG_OK;
  }

  long ensureKey(Hive hive, const std::vector<std::string_view>& names, sqlite3_int64& id,
                 bool* created) {
    id = rootId(hive);
    for (std::string_view name : names) {
      long rc = findChild(id, name, id);
      if (rc == REG_NOT_FOUND) {
        Query insert(statement(kInsertKey));
        int step = insert.bind(1, id).bind(2, name).bind(3, asciiUpper(name)).step();
        if (step != SQLITE_DONE) return errorFromSqlite(step);
        id = sqlite3_last_insert_rowid(db_);
        if (created) *created = true;
      } else if (rc != REG_OK) {
        return rc;
      }
    }
    return REG_OK;
  }

  long deleteTreeAt(sqlite3_int64 id) {
    for (const char* sql : {kDeleteTreeValues, kDeleteTreeKeys}) {
      Query erase(statement(sql));
      int step = erase.bind(1, id).step();
      if (step != SQLITE_DONE) return errorFromSqlite(step);
    }
    return REG_OK;
  }

  long enumerate(Hive hive, const std::string& path, const char* sql,
                 std::vector<std::string>& out) {
    out.clear();
    std::vector<std::string_view> names;
    if (long rc = splitPath(path, names); rc != REG_OK) return rc;
    return read([&] {
      sqlite3_int64 id;
      if (long rc = findKey(hive, names, id); rc != REG_OK) return rc;
      Query list(statement(sql));
      list.bind(1, id);
      int step;
      while ((step = list.step()) == SQLITE_ROW) out.push_back(list.text(0));
      if (step != SQLITE_DONE) {
        out.clear();
        return errorFromSqlite(step);
      }
      return static_cast<long>(REG_OK);
    });
  }

  sqlite3* db_;
  std::mutex mutex_;  // one call at a time on the connection: a transaction spans statements
  std::map<const char*, sqlite3_stmt*> statements_;
};

// What forDataRoot() answers while the store cannot be opened.
class UnavailableStore final : public RegistryStore {
 public:
  long createKey(Hive, const std::string&, bool* created) override {
    if (created) *created = false;
    return REG_STORE_FAILED;
  }
  long openKey(Hive, const std::string&) override { return REG_STORE_FAILED; }
  long deleteKey(Hive, const std::string&) override { return REG_STORE_FAILED; }
  long deleteTree(Hive, const std::string&) override { return REG_STORE_FAILED; }
  long setValue(Hive, const std::string&, const std::string&, RegType,
                const std::vector<uint8_t>&) override {
    return REG_STORE_FAILED;
  }
  long queryValue(Hive, const std::string&, const std::string&, RegValue&) override {
    return REG_STORE_FAILED;
  }
  long deleteValue(Hive, const std::string&, const std::string&) override {
    return REG_STORE_FAILED;
  }
  long enumSubkeys(Hive, const std::string&, std::vector<std::string>& names) override {
    names.clear();
    return REG_STORE_FAILED;
  }
  long enumValues(Hive, const std::string&, std::vector<std::string>& names) override {
    names.clear();
    return REG_STORE_FAILED;
  }
};

int userVersion(sqlite3* db, int& version) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      version = sqlite3_column_int(stmt, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Puts the file in WAL mode and creates the schema of a new file; SQLITE_BUSY when another
// connection is doing the same.
int setUpFile(sqlite3* db) {
  // NORMAL is durable against a crash of the program in WAL mode; only a power cut may lose
  // the last writes, as the Windows registry's lazy flush may.
  int rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr,
                        nullptr, nullptr);
  int version = 0;
  if (rc == SQLITE_OK) rc = userVersion(db, version);
  if (rc != SQLITE_OK || version == kSchemaVersion) return rc;
  if (version > kSchemaVersion) return SQLITE_NOTADB;  // written by a newer build: leave it
  std::string create = std::string("BEGIN IMMEDIATE;") + kSchema + "COMMIT;";
  rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

// Sets a new connection up. Several processes may open one new file at once: switching it
// to WAL mode upgrades a read lock to a write lock, which SQLite refuses at once rather than
// wait into a deadlock, so the set-up is tried again until the busy time-out.
bool prepareDatabase(sqlite3* db) {
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (true) {
    int rc = setUpFile(db);
    bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    if (!busy || std::chrono::steady_clock::now() > deadline) return rc == SQLITE_OK;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string stringBytes(const std::vector<uint8_t>& data) {
  const char* chars = reinterpret_cast<const char*>(data.data());
  // Stored strings end with a NUL; one written by another tool may not, or may hold several.
  size_t length = data.empty() ? 0 : strnlen(chars, data.size());
  return std::string(chars, length);
}

}  // namespace

std::unique_ptr<RegistryStore> RegistryStore::open(const std::string& file) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK || !prepareDatabase(db)) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::make_unique<SqliteRegistryStore>(db);
}

RegistryStore& RegistryStore::forDataRoot() {
  // Stores stay open until the process ends, so a reference handed out stays valid when the
  // root changes. A connection is never used across fork(): a child opens its own.
  static std::mutex mutex;
  static auto* stores = new std::map<std::pair<pid_t, std::string>, std::unique_ptr<RegistryStore>>;
  static UnavailableStore unavailable;

  std::lock_guard<std::mutex> hold(mutex);
  std::string file = registryPath().string();
  auto key = std::make_pair(getpid(), file);
  if (auto found = stores->find(key); found != stores->end()) return *found->second;
  PrepareDataRoot();
  std::unique_ptr<RegistryStore> store = open(file);
  if (!store) return unavailable;  // tried again on the next call
  return *stores->emplace(key, std::move(store)).first->second;
}

long RegistryStore::setString(Hive hive, const std::string& path, const std::string& name,
                              const std::string& value) {
  std::vector<uint8_t> data(value.begin(), value.end());
  data.push_back(0);
  return setValue(hive, path, name, REG_SZ, data);
}

long RegistryStore::setDword(Hive hive, const std::string& path, const std::string& name,
                             uint32_t value) {
  std::vector<uint8_t> data(4);
  for (int i = 0; i < 4; ++i) data[i] = static_cast<uint8_t>(value >> (8 * i));  // little-endian
  return setValue(hive, path, name, REG_DWORD, data);
}

long RegistryStore::queryString(Hive hive, const std::string& path, const std::string& name,
                                std::string& value) {
  RegValue raw;
  if (long rc = queryValue(hive, path, name, raw); rc != REG_OK) return rc;
  if (raw.type != REG_SZ && raw.type != REG_EXPAND_SZ) return REG_INVALID_PARAMETER;
  value = stringBytes(raw.data);
  return REG_OK;
}

long RegistryStore::queryDword(Hive hive, const std::string& path, const std::string& name,
                               uint32_t& value) {
  RegValue raw;
  if (long rc = queryValue(hive, path, name, raw); rc != REG_OK) return rc;
  if (raw.type != REG_DWORD || raw.data.size() != 4) return REG_INVALID_PARAMETER;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(raw.data[i]) << (8 * i);
  return REG_OK;
}

}  // namespace jv
