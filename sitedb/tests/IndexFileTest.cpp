/*
 * Drives one index file through splits, merges, lookups, damage and random work, and judges it
 * mostly by what is on disk. After a change, the tests read the file again through the checker or
 * decode single nodes, while the index under test stays open. Many cases rest on exact key counts:
 * a node is full at 41 entries and thin at 20, so the ranges inserted decide which node splits or
 * merges next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "FileBytes.h"
#include "IndexChecker.h"
#include "IndexFile.h"
#include "ScratchDir.h"

namespace sitedb {
namespace {

using test::Bytes;
using test::readFile;

class IndexFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(index_.create(path_)); }

  // Keys first..last; each key's value is the key plus 1000.
  void insertRange(uint32_t first, uint32_t last) {
    // A failed assertion here leaves only this helper, and the calling test goes on. `last` must
    // be below the largest 32-bit value, or the loop would not end.
    for (uint32_t key = first; key <= last; ++key) ASSERT_TRUE(index_.insert(key, key + 1000));
  }

  test::IndexShape shape() {
    test::IndexShape s = test::checkIndex(path_);
    EXPECT_EQ(s.error, "");
    return s;
  }

  IndexNode node(uint32_t offset) {
    IndexNode n;
    Bytes bytes = readFile(path_);
    EXPECT_TRUE(n.decode(bytes.data() + offset));
    n.offset = offset;
    return n;
  }

  // Order matters: the path is made from the directory, and the index, declared last, is destroyed
  // before the directory is.
  jv::test::ScratchDir dir_;
  std::string path_ = dir_.file("Database.jvx");
  IndexFile index_;
};

TEST_F(IndexFileTest, FortySecondKeySplitsTheFullRootLeaf) {
  insertRange(1, 41);
  test::IndexShape full = shape();
  EXPECT_EQ(full.root, 512u);
  EXPECT_EQ(full.depth, 1);
  EXPECT_EQ(node(512).count, 41);

  // The full leaf splits around its middle key 21 before the new key goes down to the left half.
  // The old leaf, its new sibling and the new root make three nodes.
  ASSERT_TRUE(index_.insert(0, 1000));
  test::IndexShape split = shape();
  EXPECT_NE(split.root, 512u);
  EXPECT_EQ(split.nodeCount, 3u);
  EXPECT_EQ(split.depth, 2);
  IndexNode root = node(split.root);
  ASSERT_EQ(root.count, 1);
  EXPECT_EQ(root.entries[0].key, 21u);
  EXPECT_EQ(root.entries[0].value, 1021u);
  EXPECT_EQ(node(root.child(-1)).count, 21);  // 1..20 and the new key 0
  EXPECT_EQ(node(root.child(0)).count, 20);   // 22..41
}

TEST_F(IndexFileTest, DuplicateKeyIsRefusedWithoutAnyChange) {
  // Key 42 has already split the root, so no node on the way to these keys is full and a refused
  // insert has no split to write.
  insertRange(1, 42);
  Bytes before = readFile(path_);
  for (uint32_t key : {21u, 1u, 42u}) {  // in the inner root, in each leaf
    EXPECT_FALSE(index_.insert(key, 7)) << key;
    EXPECT_EQ(index_.search(key), key + 1000) << key;
  }
  EXPECT_EQ(readFile(path_), before);
}

TEST_F(IndexFileTest, DuplicateOfTheMiddleKeyAfterTheRootSplitKeepsEveryKey) {
  insertRange(1, 41);
  // Here the root leaf is full, so it splits on the way down although the insert is then refused.
  // Key 21 is the middle one, which moves up into the new root.
  EXPECT_FALSE(index_.insert(21, 7));
  // The root split before the duplicate was met: the header must name the new root.
  test::IndexShape s = shape();
  EXPECT_NE(s.root, 512u);
  EXPECT_EQ(s.entries.size(), 41u);
  IndexFile reopened;
  ASSERT_TRUE(reopened.open(path_));
  for (uint32_t key = 1; key <= 41; ++key) EXPECT_EQ(reopened.search(key), key + 1000) << key;
}

TEST_F(IndexFileTest, KeyInAnInnerNodeIsFoundWithoutGoingDown) {
  insertRange(1, 42);
  IndexNode root = node(shape().root);
  // Spoil both leaves: only the root can still answer.
  test::patchFile(path_, root.child(-1), "07 00");
  test::patchFile(path_, root.child(0), "07 00");
  EXPECT_EQ(index_.search(21), 1021u);
  // Proves that the leaves really are unreadable, so the answers for 21 can come only from the
  // root.
  EXPECT_EQ(index_.search(1), std::nullopt);
  EXPECT_TRUE(index_.update(21, 5));
  EXPECT_EQ(index_.search(21), 5u);
}

TEST_F(IndexFileTest, DeletingAnInnerKeyBetweenTwoThinChildrenMergesThem) {
  insertRange(1, 63);  // root {21, 42} over leaves of 20, 20 and 21 keys
  test::IndexShape before = shape();
  IndexNode root = node(before.root);
  ASSERT_EQ(root.count, 2);
  uint32_t left = root.child(-1);
  ASSERT_EQ(node(left).count, 20);
  ASSERT_EQ(node(root.child(0)).count, 20);

  // Both neighbours of 21 hold 20 keys, so neither can give one up. They join around it as 20 + 1
  // + 20 = 41 entries, and the root lives on with 42 alone.
  ASSERT_TRUE(index_.remove(21));
  test::IndexShape after = shape();
  EXPECT_EQ(after.root, before.root);
  EXPECT_EQ(after.nodeCount, before.nodeCount - 1);
  EXPECT_EQ(after.freeCount, before.freeCount + 1);
  EXPECT_EQ(node(left).count, 40);  // 41 merged, less the deleted key
  EXPECT_EQ(after.entries.count(21), 0u);
  EXPECT_EQ(after.entries.size(), 62u);
}

TEST_F(IndexFileTest, ShrinkingFreesTheOldRootWhichTheNextGrowthReuses) {
  insertRange(1, 42);
  test::IndexShape two = shape();
  Bytes grown = readFile(path_);
  ASSERT_TRUE(index_.remove(42));
  // Both leaves are now down to 20 keys, so they merge on the way to key 1. That takes the root's
  // only entry, and the merged leaf becomes the root with 41 - 1 = 40 keys.
  ASSERT_TRUE(index_.remove(1));
  test::IndexShape one = shape();
  EXPECT_EQ(one.depth, 1);
  EXPECT_NE(one.root, two.root);
  EXPECT_EQ(one.freeCount, 2u);
  ASSERT_FALSE(one.freeNodes.empty());
  EXPECT_EQ(one.freeNodes[0], two.root) << "the old root was freed last";

  // Key 100 fills the leaf and 101 splits it, which takes two nodes. The new root gets the head of
  // the free list, which is the old root, and the new sibling gets the other free node.
  insertRange(100, 102);  // 40 entries grow to 41, then the root splits
  test::IndexShape again = shape();
  EXPECT_EQ(again.root, two.root);
  EXPECT_EQ(again.freeCount, 0u);
  EXPECT_EQ(readFile(path_).size(), grown.size()) << "free nodes are reused before the file grows";
}

TEST_F(IndexFileTest, DeletingAnAbsentKeyWritesNothing) {
  insertRange(1, 63);  // thin children on every way down
  Bytes before = readFile(path_);
  // Key 0 leads to the leaf 1..20, which a delete would have to refill before entering, so absence
  // must be known before anything is written. 1030 is stored as the value of key 30, but not as a
  // key.
  for (uint32_t key : {0u, 30u + 1000u, 64u, 0xFFFFFFFFu}) EXPECT_FALSE(index_.remove(key));
  EXPECT_EQ(readFile(path_), before);
}

TEST_F(IndexFileTest, TraversalOfThreeLevelsYieldsEveryKeyOnceInOrder) {
  std::vector<uint32_t> keys(2000);
  std::iota(keys.begin(), keys.end(), 1);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  for (uint32_t key : keys) ASSERT_TRUE(index_.insert(key * 3, key));
  // Holds for any insertion order: two levels have room for at most 41 + 42 * 41 = 1763 keys, and
  // four need at least 2 * 21 * 21 * 21 - 1 = 18521.
  ASSERT_EQ(shape().depth, 3);

  std::vector<uint32_t> seen;
  EXPECT_TRUE(index_.traverse([&](uint32_t key, uint32_t value) {
    EXPECT_EQ(key, value * 3);
    seen.push_back(key);
    return true;
  }));
  ASSERT_EQ(seen.size(), keys.size());
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], 3 * (i + 1));

  int calls = 0;
  // A callback that returns false ends the traversal at once, here at the fifth key, and that
  // still counts as success.
  EXPECT_TRUE(index_.traverse([&](uint32_t, uint32_t) { return ++calls < 5; }));
  EXPECT_EQ(calls, 5);
}

TEST_F(IndexFileTest, UpdateChangesOnlyAPresentKey) {
  insertRange(1, 42);
  EXPECT_TRUE(index_.update(5, 55));
  EXPECT_FALSE(index_.update(500, 55));
  EXPECT_EQ(index_.search(5), 55u);
  EXPECT_EQ(shape().entries.size(), 42u);
}

TEST_F(IndexFileTest, OpenRefusesAnotherDegreeOrAnUnreadableRoot) {
  IndexFile other;
  EXPECT_TRUE(other.open(path_));
  // Puts the root at 0x600 = 1536, past the end of a file of 1024 bytes. The next patch restores
  // 512, so that the degree, now 20, is the only thing wrong.
  test::patchFile(path_, 0, "00 06 00 00");
  EXPECT_FALSE(other.open(path_));
  test::patchFile(path_, 0, "00 02 00 00");
  test::patchFile(path_, 10, "14 00");
  EXPECT_FALSE(other.open(path_));
  // The first open succeeded, so this shows that a failed one does not leave the earlier file
  // open.
  EXPECT_FALSE(other.isOpen());
}

TEST_F(IndexFileTest, LoopInADamagedTreeEndsEveryOperation) {
  insertRange(1, 100);
  IndexNode root = node(shape().root);
  // The last child of the root points back at the root.
  Bytes bytes = readFile(path_);
  // A node has 8 bytes before its entries, and each entry of 12 bytes keeps its child 4 bytes in.
  // The root is {21, 42, 63}, so the link lies at 8 + 24 + 4 = 36, and key 1000 would go round
  // through it for ever.
  test::putLe32(bytes, root.offset + 8 + 12 * (root.count - 1) + 4, root.offset);
  test::writeFile(path_, bytes);
  EXPECT_EQ(index_.search(1000), std::nullopt);
  EXPECT_FALSE(index_.insert(1000, 1));
  EXPECT_FALSE(index_.traverse([](uint32_t, uint32_t) { return true; }));
  EXPECT_FALSE(index_.remove(1000));
}

// Random inserts and deletes against std::map, checking the whole tree as it grows to three
// levels and shrinks back to one.
TEST_F(IndexFileTest, AgreesWithAMapOverRandomInsertsAndDeletes) {
  std::mt19937 random(20240611);
  // Few enough keys that inserts often meet one already present.
  std::uniform_int_distribution<uint32_t> anyKey(0, 3999);
  std::map<uint32_t, uint32_t> model;
  int deepest = 0;
  int shallowestLater = 3;
  for (int step = 0; step < 6000; ++step) {
    // Mostly inserts first, then mostly deletes of present keys; some deletes miss.
    int roll = static_cast<int>(random() % 100);
    // In the first half, rolls 0 to 79 insert, 80 to 89 delete a present key and 90 to 99 delete a
    // random one. In the second half, only 0 to 9 insert and 10 to 89 delete a present key.
    int insertPercent = step < 3000 ? 80 : 10;
    uint32_t key = anyKey(random);
    if (roll < insertPercent) {
      uint32_t value = random();
      bool absent = model.count(key) == 0;
      ASSERT_EQ(index_.insert(key, value), absent) << "step " << step << " key " << key;
      if (absent) model[key] = value;
    } else {
      if (roll < 90 && !model.empty()) {
        key = std::next(model.begin(), random() % model.size())->first;
      }
      // The assertion evaluates the erase once, and that is what keeps the model in step with the
      // index.
      ASSERT_EQ(index_.remove(key), model.erase(key) == 1) << "step " << step << " key " << key;
    }
    std::optional<uint32_t> expected;
    if (auto it = model.find(key); it != model.end()) expected = it->second;
    ASSERT_EQ(index_.search(key), expected) << "step " << step;
    // The check reads the whole file, so it runs only now and then. The last step, 5999, is no
    // multiple of 25 and is named so that the final tree is checked too.
    if (step % 25 == 0 || step == 5999) {
      test::IndexShape s = test::checkIndex(path_);
      ASSERT_EQ(s.error, "") << "step " << step;
      ASSERT_EQ(s.entries, model) << "step " << step;
      deepest = std::max(deepest, s.depth);
      // Counted only once three levels were reached, since the tree also starts out with a single
      // level.
      if (deepest == 3) shallowestLater = std::min(shallowestLater, s.depth);
    }
  }
  EXPECT_EQ(deepest, 3);
  EXPECT_EQ(shallowestLater, 1);
}

}  // namespace
}  // namespace sitedb
