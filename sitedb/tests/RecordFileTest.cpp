/*
 * Checks a file of fixed-size records kept on two linked lists, one of used and one of freed
 * records, whose heads and counts stand in the header. An id is the record's byte offset: the
 * header takes 24 bytes and a record 48, so ids run 24, 72, 120. The tests allocate and free
 * through one handle, then read the file's bytes or open it again to see what was really written.
 */
#include <gtest/gtest.h>

#include "FailingWrites.h"
#include "FileBytes.h"
#include "RecordFile.h"
#include "ScratchDir.h"

namespace sitedb {
namespace {

using test::Bytes;
using test::readFile;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file_.create(path_)); }

  // Allocates a record whose text word tells it apart.
  uint32_t allocate(uint32_t text) {
    SiteRecord record;
    record.text = text;
    record.flags = SiteRecord::kHostFlag;
    return file_.allocate(record);
  }

  SiteRecord at(uint32_t id) {
    SiteRecord record;
    EXPECT_EQ(file_.read(id, record), SiteRecord::kSize);
    return record;
  }

  // Opens the file anew, so the header comes from the disk and not from what file_ holds in
  // memory.
  RecordFileHeader onDisk() {
    RecordFile other;
    EXPECT_EQ(other.open(path_), 0);
    return other.header();
  }

  // The order of these members matters: path_ is made from dir_, and file_ is destroyed before the
  // directory it lies in.
  jv::test::ScratchDir dir_;
  std::string path_ = dir_.file("Database.jvw");
  RecordFile file_;
};

TEST_F(RecordFileTest, AllocationAppendsAndLinksTheNewestFirst) {
  EXPECT_EQ(allocate(100), 24u);
  EXPECT_EQ(allocate(200), 72u);
  EXPECT_EQ(allocate(300), 120u);
  RecordFileHeader h = onDisk();
  EXPECT_EQ(h.usedHead, 120u);
  EXPECT_EQ(h.usedCount, 3u);
  EXPECT_EQ(at(120).next, 72u);
  EXPECT_EQ(at(72).next, 24u);
  EXPECT_EQ(at(24).next, 0u);
  EXPECT_EQ(at(72).text, 200u);
  EXPECT_EQ(readFile(path_).size(), 24u + 3 * 48);
}

TEST_F(RecordFileTest, FreedRecordKeepsItsFieldsAndIsReusedFirst) {
  allocate(100);
  allocate(200);
  allocate(300);
  EXPECT_EQ(file_.free(72), 0);
  RecordFileHeader h = onDisk();
  EXPECT_EQ(h.usedCount, 2u);
  EXPECT_EQ(h.freeHead, 72u);
  EXPECT_EQ(h.freeCount, 1u);
  // The list ran 120, 72, 24; taking out the middle record makes 120 point to 24.
  EXPECT_EQ(at(120).next, 24u);
  EXPECT_EQ(at(72).flags, SiteRecord::kFreedFlags);
  EXPECT_EQ(at(72).text, 200u);
  EXPECT_EQ(at(72).next, 0u);

  EXPECT_EQ(allocate(400), 72u);
  h = onDisk();
  EXPECT_EQ(h.freeHead, 0u);
  EXPECT_EQ(h.freeCount, 0u);
  EXPECT_EQ(h.usedHead, 72u);
  EXPECT_EQ(at(72).next, 120u);
}

TEST_F(RecordFileTest, FreeingWhatIsNotInUseChangesNothing) {
  allocate(100);
  allocate(200);
  ASSERT_EQ(file_.free(24), 0);
  Bytes before = readFile(path_);
  // In turn: no record, one already freed, an offset inside a record, the end of the file, and an
  // offset so high that adding 48 wraps round to 24 in 32 bits.
  for (uint32_t id : {0u, 24u, 30u, 120u, 0xFFFFFFE8u}) {
    EXPECT_EQ(file_.free(id), 1) << id;
  }
  EXPECT_EQ(readFile(path_), before);
}

// The answers are 0 for used, 2 for freed and 1 for neither; 48 lies inside the first record and
// 120 is where the file ends.
TEST_F(RecordFileTest, MembershipTellsUsedFreeAndNeither) {
  allocate(100);
  allocate(200);
  ASSERT_EQ(file_.free(24), 0);
  EXPECT_EQ(file_.membership(72), 0);
  EXPECT_EQ(file_.membership(24), 2);
  EXPECT_EQ(file_.membership(120), 1);
  EXPECT_EQ(file_.membership(48), 1);
}

TEST_F(RecordFileTest, RecordWhoseWriteFailsStaysOnTheFreeList) {
  allocate(100);
  allocate(200);
  ASSERT_EQ(file_.free(24), 0);
  {
    // Writes fail only within this block, so the header is read and the allocation tried again
    // once they work.
    test::FailingWrites failing(path_);
    ASSERT_GT(failing.descriptors(), 0u);
    EXPECT_EQ(allocate(300), 0u);
    // The count in memory must not run ahead of the file either.
    EXPECT_EQ(file_.header().freeCount, 1u);
  }
  RecordFileHeader h = onDisk();
  EXPECT_EQ(h.freeHead, 24u);
  EXPECT_EQ(h.freeCount, 1u);
  EXPECT_EQ(h.usedCount, 1u);
  EXPECT_EQ(allocate(300), 24u);
}

TEST_F(RecordFileTest, EveryOperationSeesChangesMadeThroughAnotherHandle) {
  RecordFile other;
  ASSERT_EQ(other.open(path_), 0);
  EXPECT_EQ(allocate(100), 24u);
  SiteRecord record;
  // The other handle opened the file while it was empty. Going by that header it would give out 24
  // a second time and overwrite the first record.
  EXPECT_EQ(other.allocate(record), 72u) << "the other handle's header was stale";
  EXPECT_EQ(other.header().usedCount, 2u);
  EXPECT_EQ(file_.free(72), 0);
  EXPECT_EQ(other.membership(72), 2);
  EXPECT_EQ(onDisk().usedCount, 1u);
}

TEST_F(RecordFileTest, OpenRefusesAnotherRecordSizeOrAMissingFile) {
  RecordFile other;
  EXPECT_EQ(other.open(dir_.file("missing.jvw")), -1);
  // Bytes 4 to 7 hold the record size; this makes it 40 where 48 is expected.
  test::patchFile(path_, 4, "28 00 00 00");
  EXPECT_EQ(other.open(path_), -2);
  EXPECT_FALSE(other.isOpen());
}

TEST_F(RecordFileTest, WalksOverADamagedListEnd) {
  allocate(100);
  allocate(200);
  // The two records link to each other and the header claims many more.
  test::patchFile(path_, 12, "00 10 00 00");
  test::patchFile(path_, 24, "48 00 00 00");
  // Record 72 already links to 24, and now 24 links back, so no link is 0 and the count of 4096 is
  // no help. The walk for 168, which is on neither list, must still come to an end and answer 1.
  EXPECT_EQ(file_.free(168), 1);
  EXPECT_EQ(file_.membership(168), 1);
}

}  // namespace
}  // namespace sitedb
