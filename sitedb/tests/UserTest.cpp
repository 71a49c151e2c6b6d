// Database users, the active user and the sites each user may not visit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "IndexFile.h"
#include "SiteFixture.h"

namespace sitedb {
namespace {

using test::Bytes;
using test::readFile;

// Gives the tests two views of the same state: what the exported functions answer, and what the
// user table and user files hold on disk. Comparing both shows that a change was really written.
class UserTest : public test::SiteFixture {
 protected:
  // Copies the ids before freeing the list, which belongs to the library. With no users the
  // pointer is null and the count 0, which makes an empty range, and the null is still passed to
  // the free function.
  std::vector<uint32_t> users() {
    uint32_t* ids = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(SitedbGetUserList(db_, &ids, &count), SITEDB_DONE);
    std::vector<uint32_t> list(ids, ids + count);
    SitedbFreeUserList(ids);
    return list;
  }

  // The record ids a user file lists.
  std::vector<uint32_t> listed(uint32_t user) {
    IndexFile index;
    EXPECT_TRUE(index.open(file(userFile(user))));
    std::vector<uint32_t> ids;
    // Returning true keeps the traversal going to the end.
    index.traverse([&](uint32_t key, uint32_t) {
      ids.push_back(key);
      return true;
    });
    return ids;
  }

  bool allowed(uint32_t user, uint32_t site) {
    // -1 is neither answer, so a call that leaves it alone does not read as allowed.
    int answer = -1;
    EXPECT_EQ(SitedbIsSiteAllowedForUser(db_, user, site, &answer), SITEDB_DONE);
    return answer == 1;
  }

  // The id is written in hex with at least four digits: 300 gives user012c.jvx.
  static std::string userFile(uint32_t user) {
    char name[32];
    std::snprintf(name, sizeof name, "user%04x.jvx", user);
    return name;
  }

  // The user table: {users, active user, slots} and the slots.
  std::vector<uint32_t> table() {
    Bytes bytes = readFile(file("Database.jvu"));
    auto u32 = [&](size_t at) {
      return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    std::vector<uint32_t> fields = {u32(4), u32(8), u32(12)};
    // Slots are two bytes each, low byte first, after 16 bytes of header. The first four bytes are
    // passed over.
    for (size_t at = 16; at + 1 < bytes.size(); at += 2)
      fields.push_back(bytes[at] | bytes[at + 1] << 8);
    return fields;
  }
};

TEST_F(UserTest, IdsAreTheLowestFreeSlots) {
  EXPECT_TRUE(users().empty());
  // Both start with wrong values, so the null and the 0 below must come from the call.
  uint32_t* none = reinterpret_cast<uint32_t*>(1);
  uint32_t count = 7;
  EXPECT_EQ(SitedbGetUserList(db_, &none, &count), SITEDB_DONE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(count, 0u);

  EXPECT_EQ(createUser(), 0u);
  EXPECT_TRUE(std::filesystem::exists(file("user0000.jvx")));
  // One user, no active user (65535), one slot holding id 0. A used slot holds its own number and
  // a free one 65535.
  EXPECT_EQ(table(), (std::vector<uint32_t>{1, 65535, 1, 0}));
  EXPECT_EQ(createUser(), 1u);
  EXPECT_EQ(createUser(), 2u);
  ASSERT_EQ(SitedbDeleteUser(db_, 1), SITEDB_DONE);
  EXPECT_FALSE(std::filesystem::exists(file("user0001.jvx")));
  EXPECT_EQ(users(), (std::vector<uint32_t>{0, 2}));
  // Deleting leaves the slot in place, marked 65535, so the ids after it do not move. The next new
  // user gets it back before the table grows.
  EXPECT_EQ(table(), (std::vector<uint32_t>{2, 65535, 3, 0, 65535, 2}));
  EXPECT_EQ(createUser(), 1u);
  EXPECT_EQ(table(), (std::vector<uint32_t>{3, 65535, 3, 0, 1, 2}));
  EXPECT_EQ(SitedbCreateUser(db_, nullptr), SITEDB_BAD_ARGUMENT);
  EXPECT_EQ(SitedbGetUserList(db_, nullptr, nullptr), SITEDB_BAD_ARGUMENT);
}

TEST_F(UserTest, AUserFileLeftBehindIsKeptForTheIdGivenOut) {
  const uint32_t site = add("http://example.com/");
  const uint32_t user = createUser();
  ASSERT_EQ(SitedbAllowSiteForUser(db_, user, site, 0), SITEDB_DONE);
  // Deleting the user removes its file, so a copy is set aside first and put back under the old
  // name afterwards.
  std::filesystem::copy_file(file("user0000.jvx"), file("kept.jvx"));
  ASSERT_EQ(SitedbDeleteUser(db_, user), SITEDB_DONE);
  std::filesystem::rename(file("kept.jvx"), file("user0000.jvx"));
  uint32_t id = 99;
  // The answer differs from SITEDB_DONE, yet the id is valid and given out, and the old list is
  // not emptied.
  EXPECT_EQ(SitedbCreateUser(db_, &id), SITEDB_ALREADY_THERE);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(listed(0), std::vector<uint32_t>{site});
}

TEST_F(UserTest, AFullTableRefusesNewUsersUntilASlotIsFree) {
  // 65533 slots, all in use.
  Bytes bytes;
  test::putHex(bytes, 0, "AA CC EE FF");
  test::putLe32(bytes, 4, 65533);
  test::putLe32(bytes, 8, 65535);
  test::putLe32(bytes, 12, 65533);
  // Slot k holds k, low byte first, so no slot carries the free mark 65535.
  for (uint32_t k = 0; k < 65533; ++k) {
    bytes.push_back(static_cast<uint8_t>(k));
    bytes.push_back(static_cast<uint8_t>(k >> 8));
  }
  test::writeFile(file("Database.jvu"), bytes);
  uint32_t id = 0;
  EXPECT_EQ(SitedbCreateUser(db_, &id), SITEDB_FULL);
  // On failure the id is set to 65535, not left at the 0 it held before.
  EXPECT_EQ(id, 65535u);
  EXPECT_EQ(readFile(file("Database.jvu")), bytes);
  // The user file of 300 is already gone: the slot is freed all the same.
  EXPECT_EQ(SitedbDeleteUser(db_, 300), SITEDB_USER_FILE_FAILED);
  EXPECT_EQ(SitedbCreateUser(db_, &id), SITEDB_DONE);
  EXPECT_EQ(id, 300u);
}

// 1 is a freed slot and 2 the first id beyond the slots. Slot 1 now holds 65535, so a search for
// that value would find it, and 0xFFFFFFFF cut to 16 bits is the same value.
TEST_F(UserTest, DeletingAnIdNotInUseChangesNothing) {
  createUser();
  createUser();
  ASSERT_EQ(SitedbDeleteUser(db_, 1), SITEDB_DONE);
  const Bytes before = readFile(file("Database.jvu"));
  for (uint32_t id : {1u, 2u, 65533u, 65534u, 65535u, 0xFFFFFFFFu}) {
    EXPECT_EQ(SitedbDeleteUser(db_, id), SITEDB_NOT_FOUND) << id;
  }
  EXPECT_EQ(readFile(file("Database.jvu")), before);
  EXPECT_EQ(users(), std::vector<uint32_t>{0});
}

TEST_F(UserTest, TheActiveUserIsKeptInTheTable) {
  EXPECT_EQ(SitedbGetActiveUser(db_), 65535u);
  // No user exists here: the id is stored without a check that it is in use, and 65535 clears it.
  for (uint32_t id : {65534u, 3u, 65535u}) {
    ASSERT_EQ(SitedbSetActiveUser(db_, id), SITEDB_DONE);
    EXPECT_EQ(SitedbGetActiveUser(db_), id);
  }
  // Another handle, as the proxy host has, sees what the desk set.
  SitedbHandle other = SitedbOpenDatabase("Database");
  // Set after the other handle was opened, so a value read once at opening would be out of date.
  ASSERT_EQ(SitedbSetActiveUser(db_, 7), SITEDB_DONE);
  EXPECT_EQ(SitedbGetActiveUser(other), 7u);
  SitedbCloseDatabase(other);
  // Without the table a read falls back to 65535, no active user, while a write reports the
  // failure. A bad handle reads as 65535 too.
  std::filesystem::remove(file("Database.jvu"));
  EXPECT_EQ(SitedbGetActiveUser(db_), 65535u);
  EXPECT_EQ(SitedbSetActiveUser(db_, 1), SITEDB_USER_FILE_FAILED);
  EXPECT_EQ(SitedbGetActiveUser(-1), 65535u);
}

TEST_F(UserTest, ForbiddingCountsEachUserOnce) {
  const uint32_t site = add("http://example.com/a.html");
  const uint32_t user = createUser();
  EXPECT_TRUE(allowed(user, site));
  // The second call finds the site already listed and must not raise the count again.
  for (int allow : {0, 0}) ASSERT_EQ(SitedbAllowSiteForUser(db_, user, site, allow), SITEDB_DONE);
  EXPECT_EQ(record(site).forbiddenCount, 1u);
  EXPECT_FALSE(allowed(user, site));
  EXPECT_EQ(listed(user), std::vector<uint32_t>{site});
  // Any value but 0 allows. The repeated call must not take the count below 0.
  for (int allow : {1, 5}) ASSERT_EQ(SitedbAllowSiteForUser(db_, user, site, allow), SITEDB_DONE);
  EXPECT_EQ(record(site).forbiddenCount, 0u);
  EXPECT_TRUE(allowed(user, site));
  EXPECT_TRUE(listed(user).empty());

  EXPECT_EQ(SitedbAllowSiteForUser(db_, 9, site, 0), SITEDB_USER_FILE_FAILED);
  int answer = 0;
  EXPECT_EQ(SitedbIsSiteAllowedForUser(db_, 9, site, &answer), SITEDB_USER_FILE_FAILED);
  EXPECT_EQ(SitedbIsSiteAllowedForUser(db_, user, site, nullptr), SITEDB_BAD_ARGUMENT);
}

TEST_F(UserTest, FailuresWhileForbiddingAreReported) {
  const uint32_t user = createUser();
  std::vector<uint32_t> sites;
  // 41 listed sites fill one node of the user file; the 42nd is needed to force a split.
  for (int k = 0; k < 42; ++k) sites.push_back(add("http://example.com/p" + std::to_string(k)));
  {
    test::FailingWrites failing(file("Database.jvw"));
    EXPECT_EQ(SitedbAllowSiteForUser(db_, user, sites[0], 0), SITEDB_IO_FAILED);
  }
  EXPECT_TRUE(listed(user).empty()) << "nothing is listed without its count";
  for (int k = 0; k < 41; ++k) ASSERT_EQ(SitedbAllowSiteForUser(db_, user, sites[k], 0), 0);
  // The full root must split, and a user file whose size is off the node grid gets no node.
  Bytes bytes = readFile(file(userFile(user)));
  bytes.push_back(0);
  test::writeFile(file(userFile(user)), bytes);
  EXPECT_EQ(SitedbAllowSiteForUser(db_, user, sites[41], 0), SITEDB_IO_FAILED);
  // The count went up before the list failed: too high costs a lookup a search, and never
  // lets a listed site pass.
  EXPECT_EQ(record(sites[41]).forbiddenCount, 1u);
  EXPECT_TRUE(allowed(user, sites[41]));
  {
    // Allowing takes the site off the list first and lowers the count afterwards. When the second
    // step fails the site is already allowed and its count stays at 1, again too high rather than
    // too low.
    test::FailingWrites failing(file("Database.jvw"));
    EXPECT_EQ(SitedbAllowSiteForUser(db_, user, sites[0], 1), SITEDB_IO_FAILED);
  }
  EXPECT_TRUE(allowed(user, sites[0]));
  EXPECT_EQ(record(sites[0]).forbiddenCount, 1u);
  // A user file whose root cannot be read does not open.
  test::patchFile(file(userFile(user)), 0, "00 7E 00 00");
  EXPECT_EQ(SitedbAllowSiteForUser(db_, user, sites[1], 1), SITEDB_USER_FILE_FAILED);
}

TEST_F(UserTest, AUserFileThatCannotBeSearchedIsAFailure) {
  // 42 forbidden sites make a root with two leaves; the first leaf then goes missing.
  const uint32_t user = createUser();
  std::vector<uint32_t> sites;
  for (int k = 0; k < 42; ++k) {
    sites.push_back(add("http://example.com/p" + std::to_string(k) + ".html"));
    ASSERT_EQ(SitedbAllowSiteForUser(db_, user, sites.back(), 0), SITEDB_DONE);
  }
  const Bytes bytes = readFile(file(userFile(user)));
  // The split has moved the root, so its place is read from the file.
  const uint32_t root = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
  // The link to the first leaf becomes 0x7FFFFE00, an offset far past the end of the file.
  test::patchFile(file(userFile(user)), root + 4, "00 FE FF 7F");
  int answer = -1;
  EXPECT_EQ(SitedbIsSiteAllowedForUser(db_, user, sites[0], &answer), SITEDB_IO_FAILED);
  // A failed search gives no answer at all, so a caller cannot mistake it for allowed or
  // forbidden.
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(SitedbAllowSiteForUser(db_, user, sites[0], 1), SITEDB_IO_FAILED);
  // The removal failed, so the count must not drop while the site may still be listed.
  EXPECT_EQ(record(sites[0]).forbiddenCount, 1u);
}

TEST_F(UserTest, DeletingAUserLowersTheCountsOfItsSites) {
  const uint32_t a = add("http://example.com/a.html");
  const uint32_t b = add("http://example.com/b.html");
  const uint32_t first = createUser();
  const uint32_t second = createUser();
  for (uint32_t user : {first, second}) ASSERT_EQ(SitedbAllowSiteForUser(db_, user, a, 0), 0);
  ASSERT_EQ(SitedbAllowSiteForUser(db_, first, b, 0), SITEDB_DONE);
  // Deleting a user works through its list before the file is gone: a falls from 2 to 1 and b from
  // 1 to 0, and the second user's list is left alone.
  ASSERT_EQ(SitedbDeleteUser(db_, first), SITEDB_DONE);
  EXPECT_EQ(record(a).forbiddenCount, 1u);
  EXPECT_EQ(record(b).forbiddenCount, 0u);
  EXPECT_FALSE(allowed(second, a));
}

// The middle user lists nothing, so the deletion must pass over a file without the site and still
// reach the third.
TEST_F(UserTest, ADeletedSiteLeavesEveryUserFile) {
  const uint32_t site = add("http://example.com/a.html");
  const uint32_t kept = add("http://example.com/b.html");
  std::vector<uint32_t> ids = {createUser(), createUser(), createUser()};
  for (uint32_t user : {ids[0], ids[2]}) {
    ASSERT_EQ(SitedbAllowSiteForUser(db_, user, site, 0), SITEDB_DONE);
    ASSERT_EQ(SitedbAllowSiteForUser(db_, user, kept, 0), SITEDB_DONE);
  }
  ASSERT_EQ(SitedbDeleteSite(db_, site), SITEDB_DONE);
  for (uint32_t user : ids) {
    EXPECT_EQ(listed(user), user == ids[1] ? std::vector<uint32_t>{} : std::vector<uint32_t>{kept})
        << user;
  }
}

// With a page of the same host left, the deleted root keeps its record, and adding it again
// returns the same id. A count or list entry left behind would therefore forbid the new site at
// once.
TEST_F(UserTest, ARootSiteLeftAsAPlaceholderIsForbiddenToNobody) {
  const uint32_t root = add("http://example.com/");
  add("http://example.com/a.html");
  const uint32_t user = createUser();
  ASSERT_EQ(SitedbAllowSiteForUser(db_, user, root, 0), SITEDB_DONE);
  ASSERT_EQ(SitedbDeleteSite(db_, root), SITEDB_DONE);
  EXPECT_EQ(record(root).forbiddenCount, 0u);
  EXPECT_TRUE(listed(user).empty());
  EXPECT_EQ(add("http://example.com/"), root);
  EXPECT_TRUE(allowed(user, root));
  ASSERT_EQ(SitedbAllowSiteForUser(db_, user, root, 0), SITEDB_DONE);
  EXPECT_EQ(record(root).forbiddenCount, 1u);
}

TEST_F(UserTest, UserHandlesOpenTheFilesOfExistingIds) {
  const uint32_t user = createUser();
  SitedbUserHandle handle = SitedbOpenUser(db_, user);
  EXPECT_NE(handle, 0u);
  // Closing returns the handle it was given, and 0 marks a failed open.
  EXPECT_EQ(SitedbCloseUser(db_, handle), handle);
  EXPECT_EQ(SitedbOpenUser(db_, user + 1), 0u);
  EXPECT_EQ(SitedbOpenUser(-1, user), 0u);
  // Any id whose file exists opens, in use or not.
  std::filesystem::copy_file(file(userFile(user)), file(userFile(40)));
  handle = SitedbOpenUser(db_, 40);
  EXPECT_NE(handle, 0u);
  SitedbCloseUser(db_, handle);
}

}  // namespace
}  // namespace sitedb
