/*
 * Runs the helpers for shortcut names, file names, system folders and file operations against real
 * files and plain strings. The fixture makes a work folder beneath the base of a TestRoot before
 * each of its tests; Touch fills that folder and Names lists it afterwards, so the tests see what
 * happened on disk as well as what a call returned. Helpers that work on strings alone are checked
 * from tables without the fixture. Within a test the steps often build on each other, so their
 * order matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "FileNames.h"
#include "FileOperations.h"
#include "ShortcutNames.h"
#include "SystemFolders.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using ::testing::UnorderedElementsAre;

class FileUtilitiesTest : public ::testing::Test {
 protected:
  test::TestRoot root_;
  // Computed from root_, so it must stay declared after it: members are initialized in the order
  // of their declaration.
  fs::path dir_ = root_.base() / "work";

  void SetUp() override { fs::create_directories(dir_); }
  void Touch(const std::string& name, const std::string& text = "x") {
    test::WriteFile(dir_ / name, text);
  }
  // Lists the direct entries only, folders included. A set is used because the directory iterator
  // promises no order.
  std::set<std::string> Names(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

// Prefixes are taken off one after another: "Shortcut to Copy of Copy (12) of X" loses one
// shortcut prefix, then two copy prefixes, and X is left. A name that is nothing but a prefix ends
// up empty.
TEST(ShortcutNamesTest, CopyPrefixesAreStripped) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"Shortcut to Paint", "Paint"},
      {"Copy (2) of Paint", "Paint"},
      {"Shortcut (3) to Shortcut to X", "X"},
      {"Shortcut (3)to X", "X"},
      {"Shortcut to Copy of Copy (12) of X", "X"},
      {"Copy of Shortcut to X", "Shortcut to X"},  // shortcut prefixes only lead
      {"Shortcut (12 to X", "Shortcut (12 to X"},  // "(" with digits and no ")"
      {"Shortcut (a) to X", "Shortcut (a) to X"},
      {"Copy (2)  of X", "Copy (2)  of X"},  // at most one blank after the number
      {"shortcut to X", "shortcut to X"},    // case-sensitive
      {"Shortcut to ", ""},
      {"Paint", "Paint"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    // Changes the string in place; the failure message below therefore prints c.name, which still
    // holds the input.
    StripShortcutPrefixes(name);
    EXPECT_EQ(name, c.expected) << c.name;
  }
}

TEST_F(FileUtilitiesTest, SystemRootExpandsToTheWindowsFolderOfTheDataRoot) {
  const std::string windows = (root_.root() / "Windows").string();
  EXPECT_EQ(GetWindowsFolder(), windows);
  EXPECT_EQ(ExpandSystemRoot("%SystemRoot%/system32/calc.exe"), windows + "/system32/calc.exe");
  EXPECT_EQ(ExpandSystemRoot("C:%SystemRoot%\\x"), windows + "\\x");  // what precedes is dropped
  // The variable is matched with its exact case, and a path without it comes back unchanged.
  EXPECT_EQ(ExpandSystemRoot("%systemroot%/x"), "%systemroot%/x");
  EXPECT_EQ(ExpandSystemRoot("/usr/bin/gimp"), "/usr/bin/gimp");
}

TEST_F(FileUtilitiesTest, UniqueNamesTakeTheLastDigitsOfTheTime) {
  const std::string folder = dir_.string();
  // The stem is eight characters long: after "BMP" there is room for five digits, so 1234567890
  // gives 67890. An empty prefix leaves room for eight, 34567890, and zeros in front are kept, as
  // in 00001.
  EXPECT_EQ(MakeUniqueFileName(folder, "BMP", "bmp", 1234567890), "BMP67890.bmp");
  EXPECT_EQ(MakeUniqueFileName(folder + "/", "", "ico", 1234567890), "34567890.ico");
  EXPECT_EQ(MakeUniqueFileName(folder, "BMP", "bmp", 1234500001), "BMP00001.bmp");
  // A prefix of four characters gives an empty name, and so does an extension of four; callers
  // have to check for that before they use the result.
  EXPECT_EQ(MakeUniqueFileName(folder, "BMPX", "bmp", 1234567890), "");
  EXPECT_EQ(MakeUniqueFileName(folder, "BMP", "jpeg", 1234567890), "");
  // Without a time argument the digits can't be foretold, so the length is checked: 3 + 5 + 1 + 3
  // = 12.
  EXPECT_EQ(MakeUniqueFileName(folder, "BMP", "bmp").size(), 12u);
}

TEST_F(FileUtilitiesTest, UniqueNamesTakeTheNextNumberWhenOneIsTaken) {
  Touch("BMP67890.bmp");
  // A dangling link takes its name too: writing through it would create its target.
  fs::create_symlink(dir_ / "nowhere", dir_ / "BMP67891.bmp");
  // 67890 is a file and 67891 a link, so the third number tried is free.
  EXPECT_EQ(MakeUniqueFileName(dir_.string(), "BMP", "bmp", 1234567890), "BMP67892.bmp");
  Touch("BMP99999.bmp");
  // Counting past the last number of five digits wraps round to 00000 and keeps the length of the
  // name.
  EXPECT_EQ(MakeUniqueFileName(dir_.string(), "BMP", "bmp", 1234599999), "BMP00000.bmp");
  // Takes the ten names A1000000 to A1000009. A search from 1000000 gives up after these ten
  // numbers, although 1000010 is free; a search from 1000001 reaches it as its tenth try.
  for (int n = 0; n < 10; ++n) Touch("A" + std::to_string(1000000 + n) + ".t");
  EXPECT_EQ(MakeUniqueFileName(dir_.string(), "A", "t", 1000000), "");
  EXPECT_EQ(MakeUniqueFileName(dir_.string(), "A", "t", 1000001), "A1000010.t");
}

// The extension starts at the last dot of the last path component and includes that dot, so the
// one in the folder name of "/a.b/c" doesn't count.
TEST(FileNamesTest, ExtensionsAreTakenFromTheFileName) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"/a/b/pic.BMP", ".BMP"},  {"/a.b/c", ""}, {"file", ""}, {"a.tar.gz", ".gz"},
      {"/x/.hidden", ".hidden"}, {"dot.", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileExtension(c.path), c.expected) << c.path;
}

// The path is passed by reference, but an existing one stays as it was, even with its final '/'. A
// missing or an empty path gives false.
TEST_F(FileUtilitiesTest, ShortPathsAreTheExistingPathsThemselves) {
  fs::create_directories(dir_ / "Program Files" / "Joyvale");
  std::string path = (dir_ / "Program Files" / "Joyvale").string() + "/";
  const std::string given = path;
  EXPECT_TRUE(GetShortPath(path));
  EXPECT_EQ(path, given);
  path = (dir_ / "Program Files" / "Missing").string();
  EXPECT_FALSE(GetShortPath(path));
  path.clear();
  EXPECT_FALSE(GetShortPath(path));
}

TEST_F(FileUtilitiesTest, MatchingFilesAreDeletedIgnoringCase) {
  for (const char* name : {"a.txt", "b.TXT", "c.bmp", "noext"}) Touch(name);
  fs::create_directories(dir_ / "sub.txt");
  EXPECT_TRUE(DeleteMatchingFiles((dir_ / "*.txt").string()));
  EXPECT_THAT(Names(dir_), UnorderedElementsAre("c.bmp", "noext", "sub.txt"));  // folders stay
  EXPECT_TRUE(DeleteMatchingFiles((dir_ / "?.bMp").string()));
  EXPECT_THAT(Names(dir_), UnorderedElementsAre("noext", "sub.txt"));
  // A pattern that matches nothing gives false, just like a folder that doesn't exist.
  EXPECT_FALSE(DeleteMatchingFiles((dir_ / "zz*").string()));
  EXPECT_FALSE(DeleteMatchingFiles((dir_ / "missing" / "*.*").string()));
  // A final '/' stands for every file; "*.*" takes names without an extension too.
  EXPECT_TRUE(DeleteMatchingFiles(dir_.string() + "/"));
  EXPECT_THAT(Names(dir_), UnorderedElementsAre("sub.txt"));
}

TEST_F(FileUtilitiesTest, MatchingFilesAreCopiedOverOlderCopies) {
  Touch("one.prf", "new one");
  Touch("two.prf", "new two");
  Touch("other.txt");
  fs::create_directories(dir_ / "folder.prf");
  const fs::path target = root_.base() / "target";
  // Longer than its replacement on purpose: a copy that overwrote without truncating would leave
  // the end of the old text behind.
  test::WriteFile(target / "one.prf", "old one, longer than the new");
  EXPECT_TRUE(CopyMatchingFiles((dir_ / "*.PRF").string(), target.string()));
  EXPECT_THAT(Names(target), UnorderedElementsAre("one.prf", "two.prf"));
  EXPECT_EQ(test::ReadFile(target / "one.prf"), "new one");
  EXPECT_FALSE(CopyMatchingFiles((dir_ / "*.none").string(), target.string()));
}

TEST_F(FileUtilitiesTest, FoldersAreMadeMovedAndRemoved) {
  const std::string folder = (dir_ / "new").string();
  EXPECT_TRUE(CreateFolder(folder));
  EXPECT_FALSE(CreateFolder(folder));
  Touch("new/file");
  EXPECT_FALSE(RemoveFolder(folder));  // not empty
  EXPECT_TRUE(MoveFileTo(folder, (dir_ / "moved").string()));
  Touch("other", "other");
  // Moving never replaces what is already there.
  EXPECT_FALSE(MoveFileTo((dir_ / "other").string(), (dir_ / "moved" / "file").string()));
  EXPECT_EQ(test::ReadFile(dir_ / "moved" / "file"), "x");
  // Takes the last entry out of the folder, without which the RemoveFolder below would fail as it
  // did before.
  EXPECT_TRUE(MoveFileTo((dir_ / "moved" / "file").string(), (dir_ / "file").string()));
  EXPECT_TRUE(RemoveFolder((dir_ / "moved").string()));
  EXPECT_THAT(Names(dir_), UnorderedElementsAre("file", "other"));
}

TEST_F(FileUtilitiesTest, FilesOpenForWritingWithoutBeingCut) {
  Touch("kidnames.inf", "abcdef");
  {
    ScopedFd file = OpenFileForWrite((dir_ / "kidnames.inf").string());
    ASSERT_TRUE(file);
    ASSERT_EQ(::write(file.get(), "XY", 2), 2);
  }
  // Writing starts at offset 0, so XY replaces ab and the other four characters survive.
  EXPECT_EQ(test::ReadFile(dir_ / "kidnames.inf"), "XYcdef");
  EXPECT_TRUE(OpenFileForWrite((dir_ / "created").string()));
  EXPECT_TRUE(fs::exists(dir_ / "created"));
  // A missing file is created, but a missing folder above it is not.
  EXPECT_FALSE(OpenFileForWrite((dir_ / "missing" / "file").string()));
}

}  // namespace
}  // namespace jv
