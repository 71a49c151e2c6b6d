// The exported functions that keep the folder and make, open, close and remove a database,
// through the shared library as its callers load it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "FileBytes.h"
#include "SitedbFixture.h"

namespace sitedb {
namespace {

using test::readFile;

// The files that make up one database. The creation tests go through this list, so a further kind
// of file is covered only once its extension stands here.
const char* const kExtensions[] = {".jvx", ".jvs", ".jvw", ".jvu"};

// Bare names without the folder, as a set, because a directory is listed in no fixed order.
// Comparing the whole set also exposes a file that nobody expected.
std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class DatabaseTest : public test::SitedbFixture {};

// Each path is tried from the same known folder. A refused path must leave that folder in force,
// and an accepted one must read back unchanged. The last two cases pin the length limit: root,
// separator and filler make 259 characters, which pass, while 260 are refused.
TEST_F(DatabaseTest, FolderMustBeAPlainAbsolutePathInsideTheDataRoot) {
  const std::string root = root_.path().string();
  struct Case {
    std::string folder;
    int result;
  } cases[] = {
      {root, SITEDB_DONE},
      {root + "/db", SITEDB_DONE},
      {root + "/Sites/Data base", SITEDB_DONE},
      {root + "/db/", SITEDB_BAD_ARGUMENT},
      {root + "//db", SITEDB_BAD_ARGUMENT},
      {root + "/./db", SITEDB_BAD_ARGUMENT},
      {root + "/../db", SITEDB_BAD_ARGUMENT},
      {root + "x/db", SITEDB_BAD_ARGUMENT},
      {"db", SITEDB_BAD_ARGUMENT},
      {"/", SITEDB_BAD_ARGUMENT},
      {"", SITEDB_BAD_ARGUMENT},
      {"/tmp", SITEDB_BAD_ARGUMENT},
      {root + "/" + std::string(258 - root.size(), 'a'), SITEDB_DONE},
      {root + "/" + std::string(259 - root.size(), 'a'), SITEDB_BAD_ARGUMENT},
  };
  char buffer[261];
  for (const Case& c : cases) {
    // Sets the fixture's folder again, so that a refused case is compared with it and not with the
    // path accepted in the round before.
    ASSERT_EQ(SitedbSetDatabasePath(folder().c_str()), SITEDB_DONE);
    EXPECT_EQ(SitedbSetDatabasePath(c.folder.c_str()), c.result) << c.folder;
    ASSERT_EQ(SitedbGetDatabasePath(buffer, 0), SITEDB_DONE);
    EXPECT_EQ(buffer, c.result == SITEDB_DONE ? c.folder : folder()) << c.folder;
  }
  EXPECT_EQ(SitedbSetDatabasePath(nullptr), SITEDB_BAD_ARGUMENT);
}

TEST_F(DatabaseTest, FolderIsReadWithOrWithoutTheSeparator) {
  char buffer[261];
  ASSERT_EQ(SitedbGetDatabasePath(buffer, 1), SITEDB_DONE);
  EXPECT_EQ(std::string(buffer), folder() + "/");
  ASSERT_EQ(SitedbGetDatabasePath(buffer, 0), SITEDB_DONE);
  EXPECT_EQ(std::string(buffer), folder());
  EXPECT_EQ(SitedbGetDatabasePath(nullptr, 1), SITEDB_NOT_FOUND);

  // With 259 characters, the longest folder accepted, the added separator makes 260 and the
  // terminating zero 261, which is exactly the size of the buffer.
  std::string longest =
      root_.path().string() + "/" + std::string(258 - root_.path().string().size(), 'a');
  ASSERT_EQ(SitedbSetDatabasePath(longest.c_str()), SITEDB_DONE);
  ASSERT_EQ(SitedbGetDatabasePath(buffer, 1), SITEDB_DONE);
  EXPECT_EQ(std::string(buffer), longest + "/");
}

// Has a data root of its own and not the fixture, so no folder has been set in it. A failed read
// must also leave the caller's buffer as it was.
TEST(DatabaseWithoutFolderTest, EveryFunctionNeedingTheFolderFails) {
  jv::test::ScratchDir root;
  jv::test::ScopedEnv env("JOYVALE_ROOT", root.path().string());
  char buffer[261] = "untouched";
  EXPECT_EQ(SitedbGetDatabasePath(buffer, 1), SITEDB_NOT_FOUND);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(SitedbCreateDatabase("Database"), SITEDB_INVALID_HANDLE);
  EXPECT_EQ(SitedbOpenDatabase("Database"), SITEDB_INVALID_HANDLE);
  EXPECT_EQ(SitedbDeleteDatabase("Database"), SITEDB_NOT_FOUND);
}

TEST_F(DatabaseTest, CreationMakesFourPrivateFilesAndGivesDistinctHandles) {
  SitedbHandle created = SitedbCreateDatabase("Database");
  ASSERT_NE(created, SITEDB_INVALID_HANDLE);
  EXPECT_NE(created, 0);
  for (const char* extension : kExtensions) {
    struct stat st;
    ASSERT_EQ(::stat(file(std::string("Database") + extension).c_str(), &st), 0) << extension;
    // Owner read and write only; the mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << extension;
  }
  // Opened while the first handle is still open, so two handles to one database must coexist and
  // differ.
  SitedbHandle opened = SitedbOpenDatabase("Database");
  ASSERT_NE(opened, SITEDB_INVALID_HANDLE);
  EXPECT_NE(opened, created);
  SitedbCloseDatabase(created);
  // Closing a handle twice, or closing a number that is no open handle, must do nothing. There is
  // no result to check: the test passes when the calls return.
  SitedbCloseDatabase(created);
  SitedbCloseDatabase(opened);
  for (SitedbHandle invalid : {0, -1, 12345}) SitedbCloseDatabase(invalid);
}

// One stray file at a time stands in the way, so creation must notice each of the four, including
// the case where other files could already have been made before the clash.
TEST_F(DatabaseTest, CreationOverAnyExistingFileFailsAndLeavesTheFolderAsItWas) {
  for (const char* extension : kExtensions) {
    std::string stray = file(std::string("Database") + extension);
    test::writeFile(stray, {'s', 't', 'r', 'a', 'y'});
    EXPECT_EQ(SitedbCreateDatabase("Database"), SITEDB_INVALID_HANDLE) << extension;
    // Only the stray may remain: a file made before the clash has to be gone again. Its five
    // bytes, checked next, show that it was not truncated either.
    EXPECT_EQ(filesIn(folder()), std::set<std::string>{std::string("Database") + extension});
    EXPECT_EQ(readFile(stray).size(), 5u) << extension;
    std::filesystem::remove(stray);
  }
  SitedbHandle handle = SitedbCreateDatabase("Database");
  EXPECT_NE(handle, SITEDB_INVALID_HANDLE) << "failed creations left nothing behind";
  SitedbCloseDatabase(handle);
}

TEST_F(DatabaseTest, CreationRefusesANameThatLeavesTheFolder) {
  EXPECT_EQ(SitedbCreateDatabase("../Database"), SITEDB_INVALID_HANDLE);
  EXPECT_EQ(SitedbCreateDatabase(nullptr), SITEDB_INVALID_HANDLE);
  EXPECT_EQ(SitedbOpenDatabase("sub/Database"), SITEDB_INVALID_HANDLE);
  EXPECT_EQ(SitedbDeleteDatabase("../Database"), SITEDB_BAD_ARGUMENT);
  EXPECT_EQ(SitedbDeleteDatabase(nullptr), SITEDB_BAD_ARGUMENT);
  EXPECT_TRUE(filesIn(folder()).empty());
  // Looks in the data root as well, where a name followed through ../ could have left its index.
  EXPECT_TRUE(filesIn(root_.path().string()).count("Database.jvx") == 0);
}

TEST_F(DatabaseTest, OpeningRefusesDamagedOrMissingFiles) {
  struct Case {
    const char* extension;
    size_t offset;
    const char* hex;
    const char* what;
  } cases[] = {
      {".jvx", 10, "14 00", "index of another minimum degree"},
      {".jvx", 0, "00 7E 00 00", "index root past the end"},
      {".jvs", 0, "58", "string file without its signature"},
      {".jvs", 4, "40", "string file of another page size"},
      {".jvw", 4, "31", "record file of another record size"},
  };
  // Every round damages a newly made database in one place only, so a refusal can come from
  // nothing but that patch.
  for (const Case& c : cases) {
    SitedbHandle handle = SitedbCreateDatabase("Database");
    ASSERT_NE(handle, SITEDB_INVALID_HANDLE);
    SitedbCloseDatabase(handle);
    test::patchFile(file(std::string("Database") + c.extension), c.offset, c.hex);
    EXPECT_EQ(SitedbOpenDatabase("Database"), SITEDB_INVALID_HANDLE) << c.what;
    // Deletion has to work on damaged files too; otherwise the next round's creation would be
    // refused because of the leftovers.
    ASSERT_EQ(SitedbDeleteDatabase("Database"), SITEDB_DONE);
  }
  EXPECT_EQ(SitedbOpenDatabase("Database"), SITEDB_INVALID_HANDLE) << "no files";
}

TEST_F(DatabaseTest, DeletionRemovesTheFilesAndTheUserFilesOfUsersInUse) {
  SitedbHandle handle = SitedbCreateDatabase("Database");
  ASSERT_NE(handle, SITEDB_INVALID_HANDLE);
  SitedbCloseDatabase(handle);
  // Three slots: ids 0 and 2 in use, 1 free.
  test::Bytes table;
  // The last six bytes are the three slots, two bytes each: 0, then FF FF for the free one, then
  // 2.
  test::putHex(table, 0, "AA CC EE FF  02 00 00 00  00 00 00 00  03 00 00 00  00 00 FF FF 02 00");
  test::writeFile(file("Database.jvu"), table);
  for (const char* user : {"user0000.jvx", "user0001.jvx", "user0002.jvx"}) {
    test::writeFile(file(user), {'u'});
  }
  EXPECT_EQ(SitedbDeleteDatabase("Database"), SITEDB_DONE);
  // The file numbered 1 stays because its slot is free: deletion goes by the table, not by
  // whatever user files lie in the folder.
  EXPECT_EQ(filesIn(folder()), std::set<std::string>{"user0001.jvx"});
  EXPECT_EQ(SitedbDeleteDatabase("Database"), SITEDB_DONE) << "nothing left to remove";
}

TEST_F(DatabaseTest, DamagedUserTableIsRemovedSoTheDatabaseCanBeMadeAgain) {
  SitedbHandle handle = SitedbCreateDatabase("Database");
  ASSERT_NE(handle, SITEDB_INVALID_HANDLE);
  SitedbCloseDatabase(handle);
  // Overwrites the first 16 bytes of the table and leaves the rest of the file alone.
  test::patchFile(file("Database.jvu"), 0, "00 00 00 00  00 00 00 00  00 00 00 00  FF FF FF FF");
  EXPECT_EQ(SitedbDeleteDatabase("Database"), SITEDB_DONE);
  // A table left behind would make the creation below fail, since creation refuses any existing
  // file.
  EXPECT_TRUE(filesIn(folder()).empty());
  handle = SitedbCreateDatabase("Database");
  EXPECT_NE(handle, SITEDB_INVALID_HANDLE);
  SitedbCloseDatabase(handle);
}

}  // namespace
}  // namespace sitedb
