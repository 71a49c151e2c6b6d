/*
 * Checks that DeleteFolderTree removes a whole tree, but accepts only folders strictly inside the
 * data root and doesn't go through links. The fixture names a folder to delete under the data root
 * and puts marker files into a folder beside that root; ExpectOutsideIntact shows afterwards
 * whether a deletion strayed. Reported messages are collected in messages_ while a test runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FolderTree.h"
#include "MessageReport.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

class FolderTreeTest : public ::testing::Test {
 protected:
  test::TestRoot root_;
  fs::path tree_ = root_.root() / "Enfants" / "Zevo";
  fs::path outside_ = root_.base() / "outside";
  std::vector<std::string> messages_;
  MessageReporter previous_;

  void SetUp() override {
    // The reporter captures this, so TearDown has to put the previous one back before the fixture
    // is destroyed.
    previous_ = SetMessageReporter([this](const std::string& text) { messages_.push_back(text); });
    test::WriteFile(outside_ / "keep.txt", "keep");
    test::WriteFile(outside_ / "sub" / "keep2.txt", "keep");
  }
  void TearDown() override { SetMessageReporter(previous_); }

  // Compares contents and not just existence, so a file emptied through a link would be noticed
  // too.
  void ExpectOutsideIntact() {
    EXPECT_EQ(test::ReadFile(outside_ / "keep.txt"), "keep");
    EXPECT_EQ(test::ReadFile(outside_ / "sub" / "keep2.txt"), "keep");
  }
};

TEST_F(FolderTreeTest, EverythingGoesHiddenAndReadOnlyEntriesToo) {
  test::WriteFile(tree_ / "kid.ini", "[Joyvale]\n");
  test::WriteFile(tree_ / ".hidden", "h");
  test::WriteFile(tree_ / ".prefs" / "deep" / ".x", "x");
  // An ordinary name despite its two dots. Code that skipped whatever starts with ".." would leave
  // it behind, and the folder could then not be removed.
  test::WriteFile(tree_ / "..dots", "d");
  // The mode of the folder matters more than that of the file: removing an entry needs write
  // permission on the folder that holds it, which 0500 takes away.
  test::WriteFile(tree_ / "locked" / "readonly.txt", "r");
  ::chmod((tree_ / "locked" / "readonly.txt").c_str(), 0444);
  ::chmod((tree_ / "locked").c_str(), 0500);
  EXPECT_TRUE(DeleteFolderTree(tree_.string() + "/"));
  EXPECT_FALSE(fs::exists(tree_));
  EXPECT_TRUE(fs::exists(tree_.parent_path()));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FolderTreeTest, LinksAreDeletedAndNeverFollowed) {
  test::WriteFile(tree_ / "file", "f");
  fs::create_directory_symlink(outside_, tree_ / "to-folder");
  fs::create_symlink(outside_ / "keep.txt", tree_ / "to-file");
  fs::create_directories(tree_ / "sub");
  fs::create_directory_symlink(outside_ / "sub", tree_ / "sub" / "to-sub");
  fs::create_symlink(tree_ / "missing", tree_ / "dangling");
  EXPECT_TRUE(DeleteFolderTree(tree_.string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree_)));
  ExpectOutsideIntact();
}

TEST_F(FolderTreeTest, OnlyFoldersStrictlyInsideTheDataRootAreDeleted) {
  // The folder has to exist so that the last path in the table, "Zevo/..", really leads to
  // Enfants. That lies inside the root and is refused all the same.
  fs::create_directories(tree_);
  fs::create_directory_symlink(outside_, root_.root() / "link");
  fs::create_directory_symlink(outside_, tree_ / "linked");
  const std::vector<fs::path> refused = {
      root_.root(),                              // the root itself
      root_.root().string() + "/",               // the root itself, with a final '/'
      outside_,                                  // outside
      root_.root() / ".." / "outside",           // outside by ".."
      root_.root() / "link" / "sub",             // outside through a link above it
      root_.root() / "link",                     // links, not folders
      tree_ / "linked",                          // links, not folders
      root_.root() / "Enfants" / "Zevo" / "..",  // "..": the folder above
  };
  for (const fs::path& folder : refused) {
    EXPECT_FALSE(DeleteFolderTree(folder.string())) << folder;
  }
  ExpectOutsideIntact();
  EXPECT_TRUE(fs::is_symlink(root_.root() / "link"));
  EXPECT_TRUE(fs::is_symlink(tree_ / "linked"));
  EXPECT_TRUE(fs::exists(root_.root() / "Enfants"));
}

// True means that the folder isn't there afterwards, so a missing one counts as success, even when
// its parent is missing as well.
TEST_F(FolderTreeTest, AFolderThatIsNotThereIsAlreadyGone) {
  EXPECT_TRUE(DeleteFolderTree((root_.root() / "Enfants" / "Nobody").string()));
  EXPECT_TRUE(DeleteFolderTree((root_.root() / "Missing" / "Nobody").string()));
}

TEST_F(FolderTreeTest, AFolderReachedThroughALinkedDataRootIsInside) {
  // The data root named through a link: folders inside it are still inside.
  const fs::path alias = root_.base() / "alias";
  fs::create_directory_symlink(root_.root(), alias);
  root_.set("JOYVALE_ROOT", alias.string());
  // Written by the direct path and deleted below by the one through the link; both name the same
  // folder, so tree_ must be gone.
  test::WriteFile(tree_ / "kid.ini", "x");
  EXPECT_TRUE(DeleteFolderTree((alias / "Enfants" / "Zevo").string()));
  EXPECT_FALSE(fs::exists(tree_));
}

}  // namespace
}  // namespace jv
