#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// A file cut short from outside while it is mapped: no read of this process has looked at its
// length since, so the reads copy from pages past the new end.
TEST(DbFileTest, ReadsOfAMappedFileCutShortFallShortInsteadOfFaulting) {
  constexpr size_t kPage = 4096;
  const struct {
    const char* what;
    uint64_t kept;
    uint64_t readAt;
    size_t readLength;
    size_t expected;
  } cases[] = {
      {"cut to nothing, a read at the start", 0, 0, 16, 0},
      {"cut to nothing, a read far in", 0, 5 * kPage, 16, 0},
      {"cut to two pages, a read past them", 2 * kPage, 3 * kPage, 16, 0},
      {"cut to two pages, a read across the cut", 2 * kPage, 2 * kPage - 8, 16, 8},
  };
  const std::string content(8 * kPage, 'c');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    jv::test::ScratchDir dir;
    const std::string path = dir.file("file");
    DbFile file;
    ASSERT_TRUE(file.createNew(path));
    ASSERT_EQ(file.writeAt(0, content.data(), content.size()), content.size());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(readString(file, 0, 16), content.substr(0, 16));

    std::filesystem::resize_file(path, c.kept);
    EXPECT_EQ(readString(file, c.readAt, c.readLength), std::string(c.expected, 'c'));
    EXPECT_EQ(readString(file, c.readAt, c.readLength), std::string(c.expected, 'c'))
        << "read again";
    EXPECT_EQ(readString(file, 0, 4), std::string(c.kept == 0 ? 0 : 4, 'c'));

    // Written back: read as before, through a mapping again.
    ASSERT_EQ(file.writeAt(c.kept, content.data() + c.kept, content.size() - c.kept),
              content.size() - c.kept);
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(readString(file, c.readAt, c.readLength), content.substr(0, c.readLength));
    }
  }
}

// Killed by SIGBUS, or ended by a sanitizer's handler that was there before and reports it.
bool endedByBusError(int status) {
  return WIFSIGNALED(status) ? WTERMSIG(status) == SIGBUS : WEXITSTATUS(status) != 0;
}

// The handler that turns those faults into short reads leaves every other SIGBUS as it was.
TEST(DbFileTest, ABusErrorOutsideTheDatabaseStillEndsTheProcess) {
  jv::test::ScratchDir dir;
  DbFile file;
  ASSERT_TRUE(file.createNew(dir.file("database")));
  const std::string content(8192, 'd');
  ASSERT_EQ(file.writeAt(0, content.data(), content.size()), content.size());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(readString(file, 0, 4), "dddd");

  EXPECT_EXIT(::raise(SIGBUS), endedByBusError, "") << "a signal sent";
  const std::string other = dir.file("other");
  std::ofstream(other) << content;
  auto readOtherCutShort = [&] {
    std::FILE* opened = std::fopen(other.c_str(), "r");
    auto* bytes = static_cast<const volatile char*>(
        ::mmap(nullptr, 8192, PROT_READ, MAP_SHARED, ::fileno(opened), 0));
    std::filesystem::resize_file(other, 0);
    std::printf("%d\n", bytes[4096]);
  };
  EXPECT_EXIT(readOtherCutShort(), endedByBusError, "") << "a mapping not ours";
}

}  // namespace
}  // namespace sitedb
