/*
 * Exercises SysDB, a store of keys and typed values, through its create, set, get and delete calls
 * and its two iterators. The fixture gives each test its own TempWorkFolder, and some checks go
 * past SysDB to jv::RegistryStore to see where a key really landed. Strings and blobs from the
 * getters and iterators are heap memory that the caller releases with free, which text() and
 * FreeText take care of.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RegistryStore.h"
#include "SysDB.h"
#include "SysDBKeyIterator.h"
#include "SysDBValueIterator.h"
#include "TempWorkFolder.h"

namespace {

constexpr const char* kProductKey = "Software\\Corvex\\UPMIQ\\2.0";

struct FreeText {
  void operator()(void* p) const { std::free(p); }
};
using Text = std::unique_ptr<char, FreeText>;

// Takes ownership of the pointer and copies its text. A null pointer becomes "<null>", so a
// missing value can be compared without being dereferenced.
std::string text(char* heap) {
  Text owned(heap);
  return owned ? std::string(owned.get()) : std::string("<null>");
}

// Drains the iterator until next() gives null, so a second call on the same iterator needs reset()
// first.
std::vector<std::string> subkeys(SysDBKeyIterator& keys) {
  std::vector<std::string> names;
  while (char* name = keys.next()) names.push_back(text(name));
  return names;
}

class SysDBTest : public testing::Test {
 protected:
  jv::RegistryStore& store() { return jv::RegistryStore::forDataRoot(); }
  TempWorkFolder folder_;
};

}  // namespace

TEST_F(SysDBTest, ANamedStoreLivesBelowTheProductKeyOfItsHive) {
  SysDB tasks("Tasks");
  EXPECT_STREQ(tasks.getBaseKey(), "Tasks");
  EXPECT_EQ(store().openKey(jv::Hive::CurrentUser, std::string(kProductKey) + "\\Tasks"),
            jv::REG_OK);
  // This must come before the LOCAL_MACHINE store is built further down, because building a store
  // creates its key. Here it shows that a current-user store leaves the other hive untouched.
  EXPECT_EQ(store().openKey(jv::Hive::LocalMachine, kProductKey), jv::REG_NOT_FOUND);
  ASSERT_EQ(tasks.createKey("Nightly"), 0);
  ASSERT_EQ(tasks.setString("Nightly", "TaskDLLname", "tasks.dll"), 0);
  std::string stored;
  EXPECT_EQ(
      store().queryString(jv::Hive::CurrentUser, std::string(kProductKey) + "\\Tasks\\Nightly",
                          "TaskDLLname", stored),
      jv::REG_OK);
  EXPECT_EQ(stored, "tasks.dll");

  SysDB plugins("Plugin", SysDB::LOCAL_MACHINE);
  EXPECT_EQ(store().openKey(jv::Hive::LocalMachine, std::string(kProductKey) + "\\Plugin"),
            jv::REG_OK);
  EXPECT_EQ(SysDB().getBaseKey(), nullptr);
}

TEST_F(SysDBTest, WritingNeverCreatesAMissingKey) {
  SysDB db("Tasks");
  // A missing key gives -1 from every setter and from creating or deleting below it, and nothing
  // is created on the way.
  EXPECT_EQ(db.setLong("Missing", "Value", 1), -1);
  EXPECT_EQ(db.setString("Missing", "Value", "x"), -1);
  EXPECT_EQ(db.setBinary("Missing", "Value", "x", 1), -1);
  EXPECT_EQ(db.deleteValue("Missing", "Value"), -1);
  EXPECT_EQ(db.createKey("Missing", "Child"), -1);
  EXPECT_EQ(db.deleteKey("Missing", "Child"), -1);
  EXPECT_FALSE(db.keyExists("Missing"));
  EXPECT_FALSE(db.valueExists("Missing", "Value"));

  EXPECT_EQ(db.createKey("Missing"), 0);
  EXPECT_TRUE(db.keyExists("Missing"));
  EXPECT_EQ(db.setLong("Missing", "Value", 1), 0);
  EXPECT_TRUE(db.valueExists("Missing", "Value"));
  EXPECT_EQ(db.getLong("Missing", "Value"), 1);
  EXPECT_EQ(db.deleteValue("Missing", "Value"), 0);
  EXPECT_FALSE(db.valueExists("Missing", "Value"));
  // The key exists now and only the value is gone, so the result is the store's REG_NOT_FOUND and
  // not the -1 of a missing key.
  EXPECT_EQ(db.deleteValue("Missing", "Value"), jv::REG_NOT_FOUND);
  EXPECT_EQ(db.deleteKey("Missing"), 0);
  EXPECT_FALSE(db.keyExists("Missing"));
}

TEST_F(SysDBTest, ValuesReadBackOnlyAsTheTypeTheyWereWritten) {
  SysDB db;
  // Without a key name the calls work on the base key itself.
  ASSERT_EQ(db.setLong("Count", -1), 0);
  ASSERT_EQ(db.setString("Name", "Proxy host"), 0);
  const unsigned char bytes[] = {0, 1, 2, 0xFF};
  ASSERT_EQ(db.setBinary("Blob", bytes, sizeof bytes), 0);

  // A stored -1 reads back -1, not 4294967295.
  EXPECT_EQ(db.getLong("Count"), -1L);
  EXPECT_EQ(text(db.getString("Name")), "Proxy host");
  // A value of the wrong type reads like an absent one, 0 or null, so getLong() alone can't tell a
  // stored 0 from either.
  EXPECT_EQ(db.getLong("Name"), 0);
  EXPECT_EQ(text(db.getString("Count")), "<null>");
  EXPECT_EQ(text(db.getString("Blob")), "<null>");
  EXPECT_EQ(db.getLong("Absent"), 0);
  EXPECT_EQ(text(db.getString("Absent")), "<null>");

  unsigned long size = 0;
  std::unique_ptr<void, FreeText> blob(db.getBinary("Blob", &size));
  ASSERT_TRUE(blob);
  // The blob starts with a 0 byte, so it is compared by size; as a C string it would look empty.
  EXPECT_EQ(std::string(static_cast<char*>(blob.get()), size),
            std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  // getBinary() is not tied to the type: it gives the raw bytes of a string too, here 10 for
  // "Proxy host".
  std::unique_ptr<void, FreeText> name(db.getBinary("Name", &size));
  // A string is stored without a terminating NUL.
  EXPECT_EQ(std::string(static_cast<char*>(name.get()), size), "Proxy host");
  EXPECT_EQ(db.getBinary("Absent", &size), nullptr);
}

TEST_F(SysDBTest, KeyIteratorListsASnapshotOfTheSubkeys) {
  SysDB db("Plugin");
  for (const char* name : {"beta", "Alpha", "gamma"}) ASSERT_EQ(db.createKey(name), 0);
  SysDBKeyIterator keys(db);
  std::vector<std::string> seen;
  while (char* name = keys.next()) {
    seen.push_back(text(name));
    // Deleting what was listed does not disturb the walk.
    db.deleteKey(seen.back().c_str());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // reset() takes a new snapshot; all three subkeys were deleted during the walk, so it is empty.
  keys.reset();
  EXPECT_TRUE(subkeys(keys).empty());

  // The iterator is built before "delta" exists, so the new key shows only after reset().
  SysDBKeyIterator byName("Plugin");
  ASSERT_EQ(db.createKey("delta"), 0);
  byName.reset();
  EXPECT_EQ(subkeys(byName), std::vector<std::string>{"delta"});
}

TEST_F(SysDBTest, ValueIteratorGivesNamesAndTypes) {
  SysDB db("Tasks");
  ASSERT_EQ(db.createKey("Job"), 0);
  ASSERT_EQ(db.setLong("Job", "TaskIsGroup", 0), 0);
  ASSERT_EQ(db.setString("Job", "TaskDLLentry", "run"), 0);
  SysDBValueIterator values(db, "Job");
  std::vector<std::pair<std::string, unsigned long>> seen;
  unsigned long type = 0;
  while (char* name = values.next(&type)) seen.emplace_back(text(name), type);
  // Names come sorted, not in the order of writing: "TaskDLLentry" was written last and is listed
  // first.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, unsigned long>>{
                      {"TaskDLLentry", jv::REG_SZ}, {"TaskIsGroup", jv::REG_DWORD}}));

  // A missing key makes an iterator with nothing to list, not an error.
  SysDBValueIterator missing(db, "NoSuchKey");
  EXPECT_EQ(missing.next(&type), nullptr);
}
