// Fuzz target for the site, user and lookup functions on damaged database files: a database
// of root sites, sites below hosts and hosts that share one index key, with a user forbidding
// some of them, is damaged byte by byte as the input says and then worked on through the
// exported functions. Nothing may crash or hang: every walk along records, lists and nodes
// must stop on a damaged link.
//
// Input: u8 damage count, then per damage u8 file (0 index, 1 strings, 2 records, 3 user
// table, 4 user file), u16 offset, u8 value; then operations of u8 code and u8 argument.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FileBytes.h"
#include "Sitedb.h"

namespace {

constexpr int kFiles = 5;
constexpr const char* kNames[kFiles] = {"Database.jvx", "Database.jvs", "Database.jvw",
                                        "Database.jvu", "user0000.jvx"};

// The sites of the database, and what the operations ask about. The three "h" hosts share
// one index key.
constexpr const char* kUrls[] = {
    "http://h2989.test/",
    "http://h118133.test/a/b/page.html",
    "http://h118133.test/a/other.html",
    "http://h120506.test/",
    "http://h120506.test/kids/index.html",
    "https://secure.test/?start=1",
    "http://example.com/a/b/c/d.html",
    "http://example.com/a/",
    "http://example.com/x.html",
    "http://Example.COM:80/A/b/page.html",
    "http://example.com/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/1/2/3/4/5/6/7/8",
    "http://h118133.test/a/b/x.html",
    "http://unknown.test/",
    "http://example.com/kids/%2e%2e/adult/",
    "gopher://example.com/",
    "not a url",
};
constexpr int kUrlCount = sizeof kUrls / sizeof kUrls[0];
constexpr int kStoredUrls = 11;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "sitedb site fuzz: %s\n", what);
    std::abort();
  }
}

const std::string& folder() {
  static const std::string path = [] {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "jvsitefuzz.XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    static std::string root = pattern;
    std::atexit([] { std::filesystem::remove_all(root); });
    ::setenv("JOYVALE_ROOT", root.c_str(), 1);
    std::filesystem::create_directories(root + "/db");
    require(SitedbSetDatabasePath((root + "/db").c_str()) == SITEDB_DONE, "cannot set the folder");
    return root + "/db/";
  }();
  return path;
}

// The files of the database, built once and then copied for every input.
void prepare() {
  static const std::array<sitedb::test::Bytes, kFiles> built = [] {
    for (const char* name : kNames) ::unlink((folder() + name).c_str());
    SitedbHandle db = SitedbCreateDatabase("Database");
    require(db != SITEDB_INVALID_HANDLE, "cannot build the database");
    uint32_t user = 0;
    require(SitedbCreateUser(db, &user) == SITEDB_DONE, "cannot make the user");
    for (int i = 0; i < kStoredUrls; ++i) {
      const SiteData data = {1 + i % 3, i % 3, 1, 0, 1, 0};
      uint32_t id = 0;
      SitedbAddSite(db, kUrls[i], &data, &id);
      if (i % 2 == 0 && id != 0) SitedbAllowSiteForUser(db, user, id, 0);
    }
    SitedbCloseDatabase(db);
    std::array<sitedb::test::Bytes, kFiles> files;
    for (int which = 0; which < kFiles; ++which) {
      files[which] = sitedb::test::readFile(folder() + kNames[which]);
    }
    return files;
  }();
  for (int which = 0; which < kFiles; ++which) {
    sitedb::test::writeFile(folder() + kNames[which], built[which]);
  }
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void damage(Input& in) {
  for (int count = in.byte(); count > 0; --count) {
    const std::string path = folder() + kNames[in.byte() % kFiles];
    const uint32_t low = in.byte();
    const uint32_t offset = low | in.byte() << 8;
    const uint8_t value = in.byte();
    sitedb::test::Bytes bytes = sitedb::test::readFile(path);
    if (bytes.empty()) continue;
    bytes[offset % bytes.size()] = value;
    sitedb::test::writeFile(path, bytes);
  }
}

void operate(SitedbHandle db, Input& in) {
  const SitedbUserHandle user = SitedbOpenUser(db, 0);
  for (int ops = 0; ops < 64 && in.more(); ++ops) {
    const uint8_t code = in.byte();
    const uint8_t arg = in.byte();
    const char* url = kUrls[arg % kUrlCount];
    // Mostly record ids, sometimes any offset.
    const uint32_t id = arg < 200 ? 24 + 48 * (arg % 40) : arg;
    SiteData data{};
    uint32_t found = 0;
    switch (code % 10) {
      case 0:
        SitedbAddSite(db, url, arg & 1 ? &data : nullptr, &found);
        break;
      case 1:
        SitedbFindSite(db, url, &found, &data);
        break;
      case 2:
        SitedbDeleteSite(db, id);
        break;
      case 3:
        SitedbIsAllowed(db, arg & 2 ? user : 0, url, &data, arg & 1);
        break;
      case 4: {
        int seen = 0;
        SitedbEnumSites(
            db,
            [](const SiteInfo*, const SiteData*, void* c) {
              return ++*static_cast<int*>(c) < 5000 ? 1 : 0;
            },
            &seen);
        break;
      }
      case 5: {
        SitedbFindHandle search = SitedbFindFirst(db, &data, &found);
        for (int step = 0; step < 200 && SitedbFindNext(search, &data, &found) == 0; ++step) {
        }
        SitedbFindClose(search);
        break;
      }
      case 6:
        data = {1, arg % 7, 0, 0, 0, 0};
        SitedbSetSiteData(db, id, &data);
        SitedbGetSiteData(db, id, &data);
        break;
      case 7: {
        SitedbAllowSiteForUser(db, 0, id, arg & 1);
        int allowed = 0;
        SitedbIsSiteAllowedForUser(db, 0, id, &allowed);
        break;
      }
      case 8: {
        char buffer[128];
        SitedbGetSiteUrl(db, id, buffer, sizeof buffer);
        SitedbGetSiteUrlLength(db, id);
        SitedbVerifySite(db, id);
        break;
      }
      case 9: {
        uint32_t* ids = nullptr;
        uint32_t count = 0;
        SitedbGetUserList(db, &ids, &count);
        SitedbFreeUserList(ids);
        SitedbGetActiveUser(db);
        break;
      }
    }
  }
  SitedbCloseUser(db, user);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  prepare();
  damage(in);
  SitedbHandle db = SitedbOpenDatabase("Database");
  if (db == SITEDB_INVALID_HANDLE) return 0;
  operate(db, in);
  SitedbCloseDatabase(db);
  return 0;
}
