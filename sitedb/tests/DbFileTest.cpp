#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbFile.h"
#include "ScratchDir.h"

namespace sitedb {
namespace {

std::string readString(const DbFile& file, uint64_t offset, size_t length) {
  std::string text(length, '\0');
  text.resize(file.readAt(offset, text.data(), length));
  return text;
}

TEST(DbFileTest, ReadsOfAFileReadOftenSeeEveryWriteAndEveryGrowth) {
  jv::test::ScratchDir dir;
  const std::string path = dir.file("file");
  DbFile file;
  ASSERT_TRUE(file.createNew(path));
  const std::string first(4096, 'a');
  ASSERT_EQ(file.writeAt(0, first.data(), first.size()), first.size());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(readString(file, 0, 16), first.substr(0, 16));

  // Another descriptor, as another process has, rewrites a part and makes the file grow
  // far past the first mapping.
  DbFile other;
  ASSERT_TRUE(other.openExisting(path));
  ASSERT_EQ(other.writeAt(8, "changed", 7), 7u);
  EXPECT_EQ(readString(file, 4, 12), "aaaachangeda");
  const std::string chunk(1 << 20, 'b');
  for (uint64_t end = 4096; end < (3u << 20); end += chunk.size()) {
    ASSERT_EQ(other.writeAt(end, chunk.data(), chunk.size()), chunk.size());
  }
  const uint64_t size = 4096 + 3 * chunk.size();
  EXPECT_EQ(readString(file, size - 4, 4), "bbbb");
  EXPECT_EQ(readString(file, size - 2, 4), "bb") << "a read past the end falls short";
  EXPECT_EQ(readString(file, size + 100, 4), "");
  ASSERT_EQ(other.writeAt(size - 1, "z", 1), 1u);
  EXPECT_EQ(readString(file, size - 2, 2), "bz");
  EXPECT_EQ(file.writeAt(size + 1, "x", 1), 0u) << "no write starts past the end";
  EXPECT_TRUE(file.holds(size));
  EXPECT_FALSE(file.holds(size + 1));
}

}  // namespace
}  // namespace sitedb
