/*
 * Drives StringFile through store, get, release and open, with a new file for each test, and
 * checks most results against the bytes on disk. Each block starts with a 12-byte record of size,
 * next and previous and takes whole 32-byte pages, after a header that fills the first page. Used
 * and free blocks form two linked lists, and the header keeps the head, count and byte total of
 * both. The offsets expected below follow from this and from the order of the stores: the first
 * block of a new file is at 32.
 */
#include <gtest/gtest.h>

#include <string>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "StringFile.h"

namespace sitedb {
namespace {

using test::Bytes;
using test::readFile;

struct Block {
  uint32_t size, next, previous;
};

class StringFileTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a file.
  void SetUp() override { ASSERT_TRUE(strings_.create(path_)); }

  uint32_t store(size_t length, char fill = 'x') {
    return strings_.store(std::string(length, fill));
  }
  // Header words 2 to 7: used head, count, bytes; free head, count, bytes.
  uint32_t header(int word) { return test::getLe32(readFile(path_), 4 * word); }
  // Reads the file anew on each call, so a Block shows the links as they were at that moment.
  Block block(uint32_t offset) {
    Bytes bytes = readFile(path_);
    return {test::getLe32(bytes, offset), test::getLe32(bytes, offset + 4),
            test::getLe32(bytes, offset + 8)};
  }

  jv::test::ScratchDir dir_;
  std::string path_ = dir_.file("Database.jvs");
  StringFile strings_;
};

// 20 + 12 bytes fill one page exactly; 21 + 12 = 33 need two, which leaves room for 64 - 12 = 52.
// The header total counts that room, hence 20 + 52, while the block itself records 21. A new block
// becomes the head of the used list: next leads to the older block, previous to the newer one, and
// 0 ends the list.
TEST_F(StringFileTest, TwentyCharactersTakeOnePageAndTwentyOneTakeTwo) {
  EXPECT_EQ(store(20), 32u);
  EXPECT_EQ(store(21), 64u);
  EXPECT_EQ(readFile(path_).size(), 128u);
  EXPECT_EQ(header(2), 64u);
  EXPECT_EQ(header(3), 2u);
  EXPECT_EQ(header(4), 20u + 52u);
  Block newest = block(64);
  EXPECT_EQ(newest.size, 21u);
  EXPECT_EQ(newest.next, 32u);
  EXPECT_EQ(newest.previous, 0u);
  EXPECT_EQ(block(32).previous, 64u);
}

TEST_F(StringFileTest, GetCutsTheTextToTheBuffer) {
  std::string text = "http://example.org/abcdefghijk";  // 30 characters
  uint32_t offset = strings_.store(text);
  char buffer[40];
  EXPECT_EQ(strings_.get(offset, buffer, 31), 30);
  EXPECT_EQ(std::string(buffer), text);
  // The text needs 31 bytes with its terminator. With 30 it is cut to 29 characters, still
  // terminated, and -1 reports the cut. length counts the terminator too, so its answer is a
  // sufficient buffer size.
  EXPECT_EQ(strings_.get(offset, buffer, 30), -1);
  EXPECT_EQ(std::string(buffer), text.substr(0, 29));
  EXPECT_EQ(strings_.length(offset), 31u);
  buffer[0] = 'q';
  // A size of 0 leaves no room even for the terminator, so the buffer must stay untouched.
  EXPECT_EQ(strings_.get(offset, buffer, 0), -1);
  EXPECT_EQ(buffer[0], 'q');
  EXPECT_EQ(strings_.get(offset + 32, buffer, sizeof buffer), 0);
}

TEST_F(StringFileTest, FreeBlockOneByteTooSmallMakesTheStoreAppend) {
  uint32_t first = store(20);
  store(20);
  ASSERT_EQ(strings_.release(first), 1);
  EXPECT_EQ(store(21), 96u);
  EXPECT_EQ(header(5), 32u);
  EXPECT_EQ(header(6), 1u);
}

TEST_F(StringFileTest, RemainderOfALargerFreeBlockKeepsItsPlaceOnTheFreeList) {
  uint32_t large = store(60);  // three pages, 32..128
  store(20);
  uint32_t small = store(20);  // 160
  store(20);
  ASSERT_EQ(strings_.release(small), 1);
  ASSERT_EQ(strings_.release(large), 1);
  // The block released last is the head here, while in the broken list test below it is the
  // second: in both the lower offset comes first.
  ASSERT_EQ(header(5), 32u);

  // One page is cut from the front. The other two become a free block at 64 with room for 64 - 12
  // = 52 bytes, which takes over the link to 160.
  EXPECT_EQ(store(20), 32u);
  EXPECT_EQ(header(5), 64u);
  EXPECT_EQ(header(6), 2u);
  EXPECT_EQ(header(7), 52u + 20u);
  Block remainder = block(64);
  EXPECT_EQ(remainder.size, 52u);
  EXPECT_EQ(remainder.next, 160u);
  EXPECT_EQ(remainder.previous, 0u);
  EXPECT_EQ(block(160).previous, 64u);
}

TEST_F(StringFileTest, ThreeAdjacentBlocksReleasedOutOfOrderMergeIntoOne) {
  uint32_t a = store(20), b = store(20), c = store(20);
  uint32_t kept = strings_.store("kept");
  ASSERT_EQ(strings_.release(a), 1);
  ASSERT_EQ(strings_.release(c), 1);
  EXPECT_EQ(header(6), 2u);
  // b touches a free block on each side. Two of the three records vanish, so the room is 96 - 12 =
  // 84 and not 3 * 20.
  ASSERT_EQ(strings_.release(b), 1);

  EXPECT_EQ(header(5), a);
  EXPECT_EQ(header(6), 1u);
  EXPECT_EQ(header(7), 3 * 32u - 12);
  Block merged = block(a);
  EXPECT_EQ(merged.size, 3 * 32u - 12);
  EXPECT_EQ(merged.next, 0u);
  Bytes bytes = readFile(path_);
  for (uint32_t i = a + 12; i < a + 96; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(header(2), kept);
  EXPECT_EQ(header(3), 1u);
  EXPECT_EQ(header(4), 20u);
  EXPECT_EQ(block(kept).next, 0u);

  // 70 + 12 = 82 bytes round up to three pages, so the merged block is used whole.
  EXPECT_EQ(strings_.store(std::string(70, 'y')), a) << "the merged block is reused";
  char buffer[80];
  EXPECT_EQ(strings_.get(a, buffer, sizeof buffer), 70);
}

TEST_F(StringFileTest, ReleasingAMiddleBlockRelinksItsUsedNeighbours) {
  uint32_t a = store(20), b = store(20), c = store(20);
  ASSERT_EQ(strings_.release(b), 1);
  EXPECT_EQ(block(c).next, a);
  EXPECT_EQ(block(a).previous, c);
  EXPECT_EQ(header(2), c);
  EXPECT_EQ(header(3), 2u);
}

TEST_F(StringFileTest, ReleasingAFreeBlockAgainChangesNothing) {
  uint32_t a = store(20);
  store(20);
  ASSERT_EQ(strings_.release(a), 1);
  Bytes before = readFile(path_);
  EXPECT_EQ(strings_.release(a), 1);
  EXPECT_EQ(readFile(path_), before);
}

TEST_F(StringFileTest, ReleaseRefusesWhatIsNotAUsedBlock) {
  store(60);                   // used, 32..128
  store(20);                   // 128
  uint32_t freed = store(60);  // 160..256, then freed
  strings_.store("tail");      // 256
  ASSERT_EQ(strings_.release(freed), 1);
  Bytes before = readFile(path_);
  // 64 and 192 lie on the page grid, so a check of the grid alone would take them for blocks.
  struct Case {
    uint32_t offset;
    const char* what;
  } cases[] = {{0, "the header"},
               {33, "off the page grid"},
               {64, "inside a used block"},
               {192, "inside a free block"},
               {10000, "past the end"}};
  for (const Case& c : cases) {
    EXPECT_EQ(strings_.release(c.offset), -2) << c.what;
    EXPECT_EQ(readFile(path_), before) << c.what;
  }
}

TEST_F(StringFileTest, BrokenFreeListStopsEveryStoreAndRelease) {
  struct Case {
    size_t offset;
    const char* hex;
    const char* what;
  } cases[] = {
      {96 + 8, "00 00 00 00", "a block not linked back"},
      {96 + 4, "20 00 00 00", "a loop back to the head"},
      {24, "05 00 00 00", "more free blocks counted than linked"},
      {32, "D4 0F 00 00", "a block running past the end"},
  };
  for (const Case& c : cases) {
    jv::test::ScratchDir dir;
    std::string path = dir.file("Database.jvs");
    StringFile strings;
    ASSERT_TRUE(strings.create(path));
    uint32_t a = strings.store("first"), b = strings.store("second"), d = strings.store("third");
    strings.store("fourth");
    ASSERT_EQ(strings.release(a), 1);
    ASSERT_EQ(strings.release(d), 1);
    test::patchFile(path, c.offset, c.hex);
    Bytes before = readFile(path);
    // These 19 characters would fit the free block at 32, so the refusal comes from the damage and
    // not from a lack of room.
    EXPECT_EQ(strings.store("http://example.org/"), 0u) << c.what;
    EXPECT_EQ(strings.lastError(), StringFile::kDamaged) << c.what;
    EXPECT_EQ(strings.release(b), -2) << c.what;
    EXPECT_EQ(readFile(path), before) << c.what;
  }
}

TEST_F(StringFileTest, OpenNeedsTheSignatureAndPageSize) {
  StringFile other;
  EXPECT_TRUE(other.open(path_));
  test::patchFile(path_, 4, "40 00 00 00");
  EXPECT_FALSE(other.open(path_));
  // Puts the page size back to 32, so that the signature alone is wrong this time.
  test::patchFile(path_, 0, "50 44 42 58 20 00 00 00");
  EXPECT_FALSE(other.open(path_));
  // The first open succeeded, yet after a failed one the object must not go on writing to the
  // earlier file.
  EXPECT_EQ(other.store("x"), 0u);
  EXPECT_EQ(other.lastError(), StringFile::kNotReadable);
}

}  // namespace
}  // namespace sitedb
