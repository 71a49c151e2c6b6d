#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ScratchDir.h"
#include "WholeFile.h"

namespace jv {
namespace {

// Names that are no store: a FIFO with no writer must not hang the reader, a device that
// never ends must not fill its memory.
TEST(WholeFileTest, OnlyRegularFilesUpToTheLimitRead) {
  test::ScratchDir dir;
  test::writeText(dir.file("small"), "abc");
  test::writeText(dir.file("empty"), "");
  test::writeText(dir.file("large"), std::string(11, 'x'));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    WholeFile result;
    std::string bytes;
  } cases[] = {
      {dir.file("small"), WholeFile::kRead, "abc"},   {dir.file("empty"), WholeFile::kRead, ""},
      {dir.file("missing"), WholeFile::kMissing, ""}, {dir.file("large"), WholeFile::kFailed, ""},
      {dir.file("fifo"), WholeFile::kFailed, ""},     {"/dev/zero", WholeFile::kFailed, ""},
      {dir.path().string(), WholeFile::kFailed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "left over";
    EXPECT_EQ(ReadWholeFile(c.path, 10, &bytes), c.result);
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
}  // namespace jv
