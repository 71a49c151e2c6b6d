/*
 * Exercises the removal of folder trees, the emptiness check, the clearing of read-only attributes
 * and the case-blind name lookup on real files below a TestRoot. The fixture builds a tree whose
 * permissions must change before it can go. A list collects the texts reported, so silence is
 * checked as well as wording. Failures are provoked through TreeCalls, the file operations that
 * removal accepts as an argument: a subclass refuses chosen names and passes the rest to the real
 * calls.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "FileFunctions.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using test::TestRoot;
using test::WriteFile;

struct Messages {
  std::vector<std::string> texts;
  // The returned function holds a pointer to this object, so the object must outlive each call
  // made through it.
  Reporter reporter() {
    return [this](const std::string& text) { texts.push_back(text); };
  }
};

// Fails the removal of the entries named in `refused`, as a file in use would.
class RefusingCalls : public TreeCalls {
 public:
  explicit RefusingCalls(std::set<std::string> refused) : refused_(std::move(refused)) {}
  int Remove(int folderFd, const char* name, int flags) override {
    if (refused_.count(name)) {
      errno = EBUSY;
      return -1;
    }
    return TreeCalls::Remove(folderFd, name, flags);
  }
  int MakeWritable(int folderFd, const char* name, unsigned mode) override {
    // The prefix keeps the two refusals apart: "ro.txt" blocks only the removal of that name,
    // "chmod:two" only the mode change of "two". Matching is by bare name, whichever folder the
    // entry lies in.
    if (refused_.count(std::string("chmod:") + name)) {
      errno = EPERM;
      return -1;
    }
    return TreeCalls::MakeWritable(folderFd, name, mode);
  }

 private:
  std::set<std::string> refused_;
};

class FileFunctionsTest : public ::testing::Test {
 protected:
  // Three levels with read-only files, dot-files and a read-only folder.
  fs::path MakeTree() {
    const fs::path tree = root_.root() / "Kids";
    WriteFile(tree / "a.txt", "a");
    WriteFile(tree / ".hidden", "h");
    WriteFile(tree / "one" / "b.txt", "b");
    WriteFile(tree / "one" / "two" / ".c", "c");
    WriteFile(tree / "one" / "two" / "ro.txt", "r");
    fs::permissions(tree / "one" / "two" / "ro.txt", fs::perms::owner_read);
    // This comes last: without write permission on the folder an ordinary user can neither add
    // entries to it nor remove them, so removal has to grant that permission first.
    fs::permissions(tree / "one" / "two", fs::perms::owner_read | fs::perms::owner_exec);
    return tree;
  }

  TestRoot root_;
  Messages messages_;
};

TEST_F(FileFunctionsTest, RemovesAWholeTreeGivenWithOrWithoutAFinalSlash) {
  for (const std::string suffix : {"", "/", "//"}) {
    const fs::path tree = MakeTree();
    EXPECT_TRUE(RemoveDirectoryTree(tree.string() + suffix, messages_.reporter())) << suffix;
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(root_.root()));
  }
  EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(FileFunctionsTest, RemovesALinkAsALinkAndKeepsWhatItPointsTo) {
  const fs::path tree = MakeTree();
  const fs::path outside = root_.base() / "outside";
  WriteFile(outside / "keep.txt", "keep");
  fs::create_directory_symlink(outside, tree / "one" / "link");
  fs::create_symlink(outside / "keep.txt", tree / "file-link");
  EXPECT_TRUE(RemoveDirectoryTree(tree.string(), messages_.reporter()));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_EQ(test::ReadFile(outside / "keep.txt"), "keep");
}

TEST_F(FileFunctionsTest, RefusesARootThatIsALinkAndDangerousRoots) {
  const fs::path outside = root_.base() / "outside";
  WriteFile(outside / "keep.txt", "keep");
  fs::create_directory_symlink(outside, root_.root() / "Kids");
  // The last two paths are now the home folder, with and without a final slash. It holds a file,
  // so a wrong removal shows in the closing check.
  root_.set("HOME", outside.string());
  for (const std::string& path :
       {(root_.root() / "Kids").string(), std::string("/"), std::string("relative/folder"),
        outside.string(), outside.string() + "/"}) {
    EXPECT_FALSE(RemoveDirectoryTree(path, messages_.reporter())) << path;
  }
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(FileFunctionsTest, AMissingFolderIsPassedBySilently) {
  EXPECT_TRUE(RemoveDirectoryTree((root_.root() / "none").string(), messages_.reporter()));
  EXPECT_TRUE(messages_.texts.empty());
  EXPECT_FALSE(IsDirectoryEmpty((root_.root() / "none").string()));
}

TEST_F(FileFunctionsTest, FailuresAreReportedFolderByFolderAndTheRestGoes) {
  const fs::path tree = MakeTree();
  WriteFile(tree / "other" / "x.txt", "x");
  // The folder "two" cannot be made writable and "ro.txt" cannot be removed, so "two" stays. Its
  // parents "one" and "Kids" are then not empty and fail in turn, which gives the three removal
  // messages, innermost first. The file gets no message of its own, and siblings such as "b.txt"
  // and "other" still go.
  RefusingCalls calls({"ro.txt", "chmod:two"});
  EXPECT_FALSE(RemoveDirectoryTree(tree.string(), messages_.reporter(), calls));
  const std::string two = (tree / "one" / "two").string();
  EXPECT_EQ(messages_.texts,
            (std::vector<std::string>{"Failed to set attribute \r" + two,
                                      "Error removing directory " + two,
                                      "Error removing directory " + (tree / "one").string(),
                                      "Error removing directory " + tree.string()}));
  EXPECT_TRUE(fs::exists(tree / "one" / "two" / "ro.txt"));
  EXPECT_FALSE(fs::exists(tree / "one" / "b.txt"));
  EXPECT_FALSE(fs::exists(tree / "other"));
}

TEST_F(FileFunctionsTest, EmptyMeansNothingButDotAndDotDot) {
  const fs::path folder = root_.root() / "f";
  fs::create_directories(folder);
  EXPECT_TRUE(IsDirectoryEmpty(folder.string() + "/"));
  WriteFile(folder / ".hidden", "");
  EXPECT_FALSE(IsDirectoryEmpty(folder.string()));
}

TEST_F(FileFunctionsTest, ClearingReadOnlyGivesTheOwnerWriteAccessToMatchingFilesOnly) {
  const fs::path folder = root_.root() / "old";
  WriteFile(folder / "JOYVALE.EXE", "x");
  WriteFile(folder / "kids.ini", "x");
  fs::create_directories(folder / "AD1");
  fs::permissions(folder / "JOYVALE.EXE", fs::perms::owner_read);
  fs::permissions(folder / "kids.ini", fs::perms::owner_read);
  fs::permissions(folder / "AD1", fs::perms::owner_read | fs::perms::owner_exec);
  // The lower-case pattern has to match JOYVALE.EXE, so matching ignores case. The later "*.*"
  // reaches kids.ini but must leave AD1 read-only, as that is a folder.
  ClearFileAttributes(folder.string() + "/*.exe", kReadOnly, messages_.reporter());
  const auto writable = [](const fs::path& p) {
    return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none;
  };
  EXPECT_TRUE(writable(folder / "JOYVALE.EXE"));
  EXPECT_FALSE(writable(folder / "kids.ini"));
  ClearFileAttributes(folder.string() + "/*.*", kReadOnly | kSystem, messages_.reporter());
  EXPECT_TRUE(writable(folder / "kids.ini"));
  EXPECT_FALSE(writable(folder / "AD1"));
  EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(FileFunctionsTest, NamesAreFoundIgnoringCase) {
  WriteFile(root_.root() / "Ad1" / "x", "");
  EXPECT_EQ(FindEntryIgnoringCase(root_.root().string(), "AD1"), "Ad1");
  // Without a match the name asked for comes back unchanged, so a caller can use it for a new
  // entry.
  EXPECT_EQ(FindEntryIgnoringCase(root_.root().string(), "HTML"), "HTML");
}

}  // namespace
}  // namespace jv::maint
