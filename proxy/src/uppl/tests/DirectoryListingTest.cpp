/*
 * Lists a temporary folder through the upq directory calls and compares the set of names, then
 * opens paths that must fail and compares errno.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "DirectoryListing.h"
#include "TempWorkFolder.h"

TEST(DirectoryListing, ListsEveryEntryOfAFolder) {
  TempWorkFolder folder;
  TempWorkFolder::write(folder.path() / "one.txt", "1");
  TempWorkFolder::write(folder.path() / "two", "2");
  std::filesystem::create_directory(folder.path() / "sub");

  upq::DIR* listing = upq::opendir(folder.path().c_str());
  ASSERT_NE(listing, nullptr);
  std::set<std::string> names;
  // The order of entries is left open, so the names go into a set; "." and ".." count as entries
  // too.
  while (upq::dirent* entry = upq::readdir(listing)) {
    EXPECT_EQ(entry->d_namlen, static_cast<int>(std::string(entry->d_name).size()));
    names.insert(entry->d_name);
  }
  EXPECT_EQ(upq::closedir(listing), 0);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "one.txt", "sub", "two"}));
}

TEST(DirectoryListing, FailuresSetErrno) {
  TempWorkFolder folder;
  struct Case {
    std::string path;
    int error;
  };
  // An empty path counts as a bad length, not as a missing folder, and 258 characters are already
  // too many.
  const Case cases[] = {{(folder.path() / "missing").string(), ENOENT},
                        {"", ENAMETOOLONG},
                        {std::string(258, 'a'), ENAMETOOLONG}};
  for (const Case& c : cases) {
    // Cleared first so that a value left by the previous case can't pass for this one.
    errno = 0;
    EXPECT_EQ(upq::opendir(c.path.c_str()), nullptr) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
  }
}
