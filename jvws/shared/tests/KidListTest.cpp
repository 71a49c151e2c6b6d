// The family read from a temporary children folder: order, the guest, the folders that are
// no children, the site-database users no child holds, and deleting the selected child.
#include <gtest/gtest.h>

#include <filesystem>

#include "CKid.h"
#include "CKidList.h"
#include "CSiteDatabase.h"
#include "MessageReport.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

class KidListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageReporter([](const std::string&) {});
  }
  void TearDown() override {
    SetMessageReporter(previous_);
    TheSiteDatabase().Close();
  }
  fs::path children() const { return root_.root() / "Enfants"; }
  void makeChild(const std::string& folder) { fs::create_directories(children() / folder); }
  static std::vector<std::string> fullNames(const CKidList& list) {
    std::vector<std::string> names;
    for (const CKid* kid : list.Kids()) names.push_back(kid->GetFullName());
    return names;
  }

  TestRoot root_;
  MessageReporter previous_;
};

TEST_F(KidListTest, GuestFirstThenNamesInOrder) {
  for (const char* name :
       {"Zoé", "anne", "Invité", "Bruno", "Émile", "Anne_Martin", "anne_martin"}) {
    makeChild(name);
  }
  CKidList list;
  const std::vector<std::string> names = fullNames(list);
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[0], "Invité");
  EXPECT_EQ(names[1], "anne");
  // Equal names in another case keep the order of the scan.
  EXPECT_TRUE((names[2] == "Anne Martin" && names[3] == "anne martin") ||
              (names[2] == "anne martin" && names[3] == "Anne Martin"));
  EXPECT_EQ(names[2] == "Anne Martin" ? 0 : 1,
            std::find(list.FolderNames().begin(), list.FolderNames().end(), "Anne_Martin") <
                    std::find(list.FolderNames().begin(), list.FolderNames().end(), "anne_martin")
                ? 0
                : 1);
  EXPECT_EQ(names[4], "Bruno");
  EXPECT_EQ(names[5], "Zoé");
  EXPECT_EQ(names[6], "Émile");  // é sorts after z as UTF-8 bytes

  // A child whose name changes goes to its new place.
  CKid* bruno = *std::next(list.Kids().begin(), 4);
  bruno->m_firstName = "Aaron";
  list.Resort(bruno);
  EXPECT_EQ(fullNames(list)[1], "Aaron");
}

TEST_F(KidListTest, EmptyFolderGivesTheGuestAlone) {
  CKidList list;
  EXPECT_EQ(fullNames(list), std::vector<std::string>{"Invité"});
  EXPECT_TRUE(fs::is_regular_file(children() / "Invité" / "kid.ini"));
  EXPECT_TRUE(fs::is_directory(children() / "Invité" / "Applications et sites Web exclus"));
}

TEST_F(KidListTest, FoldersThatAreNoChildren) {
  for (const char* name : {"Liste de base", "Database", "database", "_x", "Anne"}) makeChild(name);
  test::WriteFile(children() / "Notes", "un fichier");
  CKidList list;
  EXPECT_EQ(fullNames(list), (std::vector<std::string>{"Invité", "Anne", "database"}));
  EXPECT_TRUE(fs::is_directory(children() / "_x"));  // left on disk
}

TEST_F(KidListTest, UsersNoChildHoldsArePurged) {
  TheSiteDatabase().Open();
  const SitedbHandle db = TheSiteDatabase().GetHandle();
  const int kept = CreateSiteDatabaseUser();
  const int orphan = CreateSiteDatabaseUser();
  ASSERT_NE(orphan, kSiteUserNone);
  makeChild("Anne");
  test::WriteFile(children() / "Anne" / "kid.ini",
                  "[Joyvale]\nUserID=" + std::to_string(kept) + "\n");
  // The list does not load its records: a child holds the user its kid.ini names.
  CKidList list;
  uint32_t* ids = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(SitedbGetUserList(db, &ids, &count), 0);
  std::vector<uint32_t> users(ids, ids + count);
  SitedbFreeUserList(ids);
  EXPECT_NE(std::find(users.begin(), users.end(), uint32_t(kept)), users.end());
  EXPECT_EQ(std::find(users.begin(), users.end(), uint32_t(orphan)), users.end());
  EXPECT_EQ(list.FindByUserID(orphan), nullptr);
  // The user is in the record once a child's desk opens.
  for (CKid* kid : list.Kids()) kid->Load();
  ASSERT_NE(list.FindByUserID(kept), nullptr);
  EXPECT_EQ(list.FindByUserID(kept)->m_firstName, "Anne");
}

TEST_F(KidListTest, DeleteCurrentKidRemovesOnlyThatFolder) {
  makeChild("Anne");
  makeChild("Bruno");
  CKidList list;
  CKid* selected = list.FindByUserID(-1);  // the guest, first
  selected = *std::next(list.Kids().begin());
  ASSERT_EQ(selected->GetFullName(), "Anne");
  list.DeleteCurrentKid(selected);
  EXPECT_EQ(selected, nullptr);
  EXPECT_FALSE(fs::exists(children() / "Anne"));
  EXPECT_EQ(fullNames(list), (std::vector<std::string>{"Invité", "Bruno"}));

  // A record whose folder name is ".." never takes the children folder with it.
  CKid* odd = new CKid(nullptr);
  odd->m_folderName = "..";
  list.AddSorted(odd);
  list.DeleteCurrentKid(odd);
  EXPECT_TRUE(fs::is_directory(children() / "Bruno"));
  EXPECT_TRUE(fs::is_directory(children()));
  CKid* none = nullptr;
  list.DeleteCurrentKid(none);
  EXPECT_EQ(list.GetCount(), 2u);
}

}  // namespace
}  // namespace jv::test
