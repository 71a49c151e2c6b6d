// Fuzz target for damaged database files: a database built by fixed steps is damaged byte
// by byte as the input says, opened through the exported function and worked on with
// lookups, inserts, deletes, stores and releases. Nothing may crash, and no file may grow
// by more than the operations can add (no write lands outside a file).
//
// Input: u8 key count / 8; u8 damage count, then per damage u8 file (0 index, 1 strings,
// 2 records, 3 user table), u16 offset, u8 value; then operations of u8 code and u32 argument.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "FileBytes.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

namespace {

using sitedb::SiteDatabase;

constexpr const char* kExtensions[] = {".jvx", ".jvs", ".jvw", ".jvu"};

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "sitedb fuzz: %s\n", what);
    std::abort();
  }
}

const std::string& folder() {
  static const std::string path = [] {
    // Memory-backed when possible: every input rewrites the files.
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "jvsitedbfuzz.XXXXXX").string();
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

std::string filePath(int which) {
  return folder() + "Database" + kExtensions[which];
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t word(int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(byte()) << (8 * i);
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

uint32_t keyOf(uint32_t i) {
  return i * 2654435761u;
}

void build(int keys) {
  for (int which = 0; which < 4; ++which) ::unlink(filePath(which).c_str());
  std::shared_ptr<SiteDatabase> db = SiteDatabase::create(folder(), "Database");
  require(db != nullptr, "cannot build the database");
  for (int i = 0; i < keys; ++i) db->index().insert(keyOf(i), 24 + 48 * i);
  uint32_t texts[48];
  for (int i = 0; i < 48; ++i) {
    sitedb::SiteRecord record;
    record.text = texts[i] = db->strings().store(std::string(5 + i * 7 % 90, 'a' + i % 26));
    db->records().allocate(record);
  }
  for (int i = 0; i < 48; i += 3) {
    db->records().free(24 + 48 * i);
    db->strings().release(texts[i]);
  }
}

// The files of the database built for `keys`, built once and then copied.
void prepare(int keys) {
  static std::map<int, std::array<sitedb::test::Bytes, 4>> built;
  auto it = built.find(keys);
  if (it == built.end()) {
    build(keys);
    std::array<sitedb::test::Bytes, 4> files;
    for (int which = 0; which < 4; ++which) files[which] = sitedb::test::readFile(filePath(which));
    it = built.emplace(keys, std::move(files)).first;
  }
  for (int which = 0; which < 4; ++which)
    sitedb::test::writeFile(filePath(which), it->second[which]);
}

void damage(Input& in) {
  for (int count = in.byte(); count > 0; --count) {
    std::string path = filePath(in.byte() % 4);
    uint32_t offset = in.word(2);
    uint8_t value = in.byte();
    sitedb::test::Bytes bytes = sitedb::test::readFile(path);
    if (bytes.empty()) continue;
    bytes[offset % bytes.size()] = value;
    sitedb::test::writeFile(path, bytes);
  }
}

// Arguments with the top bit clear name a likely offset or key; the others are used as is.
uint32_t near(uint32_t arg, uint32_t start, uint32_t unit) {
  return arg & 0x80000000u ? arg : start + unit * (arg % 96);
}

void operate(SiteDatabase& db, Input& in) {
  char buffer[64];
  for (int ops = 0; ops < 256 && in.more(); ++ops) {
    uint8_t code = in.byte();
    uint32_t arg = in.word(4);
    uint32_t key = arg & 0x80000000u ? arg : keyOf(arg % 1024);
    sitedb::SiteRecord record;
    switch (code % 13) {
      case 0:
        db.index().search(key);
        break;
      case 1:
        db.index().insert(key, arg);
        break;
      case 2:
        db.index().remove(key);
        break;
      case 3:
        db.index().update(key, 1);
        break;
      case 4: {
        int seen = 0;
        db.index().traverse([&](uint32_t, uint32_t) { return ++seen < 5000; });
        break;
      }
      case 5:
        db.strings().store(std::string(arg % 300, 'u'));
        break;
      case 6:
        db.strings().get(near(arg, 32, 32), buffer, sizeof buffer);
        break;
      case 7:
        db.strings().length(near(arg, 32, 32));
        break;
      case 8:
        db.strings().release(near(arg, 32, 32));
        break;
      case 9:
        db.records().allocate(record);
        break;
      case 10:
        db.records().free(near(arg, 24, 48));
        break;
      case 11:
        db.records().membership(near(arg, 24, 48));
        break;
      case 12:
        db.records().read(near(arg, 24, 48), record);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  prepare(in.byte() * 8);
  damage(in);
  uintmax_t before[3];
  for (int which = 0; which < 3; ++which)
    before[which] = std::filesystem::file_size(filePath(which));

  SitedbHandle handle = SitedbOpenDatabase("Database");
  if (handle == SITEDB_INVALID_HANDLE) return 0;
  std::shared_ptr<SiteDatabase> db = SiteDatabase::handles().find(static_cast<uint32_t>(handle));
  require(db != nullptr, "an open handle is not valid");
  operate(*db, in);
  db.reset();
  SitedbCloseDatabase(handle);

  // At most 256 operations: an insert adds a node per level and one more (at most 17), a
  // store at most 10 pages, an allocation one record.
  const uintmax_t growth[3] = {256 * 17 * 512, 256 * 10 * 32, 256 * 48};
  for (int which = 0; which < 3; ++which) {
    require(std::filesystem::file_size(filePath(which)) <= before[which] + growth[which],
            "a file grew past what the operations can add");
  }
  return 0;
}
