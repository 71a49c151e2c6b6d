/*
 * Tests SharedBlock, a named piece of memory shared between processes. A Helper process creates
 * the block and prints "ready"; only then does the test open it, kill the creator and check what
 * remains. The name stays taken while the creator lives or a handle is open, and create() answers
 * null for as long.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "IpcTestSupport.h"
#include "SharedBlock.h"

namespace jv {
namespace {

using test::Helper;
using SharedBlockTest = test::IpcTest;

constexpr const char* kGuard = "MIQ_BG_ALIVE";

TEST_F(SharedBlockTest, OtherProcessSeesTheBlockAndWhetherItsCreatorLives) {
  Helper creator({"block-create", kGuard, "hello"});
  ASSERT_EQ(creator.readLine(), "ready");
  EXPECT_EQ(SharedBlock::create(kGuard, 1), nullptr) << "a second creator is refused";

  std::unique_ptr<SharedBlock> block = SharedBlock::open(kGuard);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->size(), 4096u);
  EXPECT_STREQ(static_cast<const char*>(block->data()), "hello");
  EXPECT_TRUE(block->creatorAlive());

  creator.kill();
  EXPECT_FALSE(block->creatorAlive());
  EXPECT_STREQ(static_cast<const char*>(block->data()), "hello") << "kept while opened";
  // The creator is dead, but the handle in block still holds the name.
  EXPECT_EQ(SharedBlock::create(kGuard, 1), nullptr);

  // Dropping the last handle frees the name. The next create() makes a new zeroed block of its own
  // size, with nothing left of "hello".
  block.reset();
  std::unique_ptr<SharedBlock> fresh = SharedBlock::create(kGuard, 16);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->size(), 16u);
  EXPECT_EQ(static_cast<const char*>(fresh->data())[0], '\0');
  EXPECT_TRUE(fresh->creatorAlive());
}

TEST_F(SharedBlockTest, CreatorKilledHardFreesTheNameAtOnce) {
  for (int round = 0; round < 20; ++round) {
    Helper creator({"block-create", kGuard, "hello"});
    ASSERT_EQ(creator.readLine(), "ready");
    creator.kill();
    // The returned handle is a temporary destroyed within this statement, which frees the name for
    // the next round's helper.
    ASSERT_NE(SharedBlock::create(kGuard, 1), nullptr) << "round " << round;
  }
}

TEST_F(SharedBlockTest, HandlesOfOneProcessShareTheMemory) {
  std::unique_ptr<SharedBlock> created = SharedBlock::create("AppletSecurityBlock", 28);
  ASSERT_NE(created, nullptr);
  std::unique_ptr<SharedBlock> opened = SharedBlock::open("AppletSecurityBlock");
  ASSERT_NE(opened, nullptr);
  std::memcpy(created->data(), "mode", 5);
  EXPECT_STREQ(static_cast<const char*>(opened->data()), "mode");
}

TEST_F(SharedBlockTest, NoBlockToOpenAndNoEmptyBlock) {
  EXPECT_EQ(SharedBlock::open(kGuard), nullptr);
  EXPECT_THROW(SharedBlock::create(kGuard, 0), std::invalid_argument);
}

}  // namespace
}  // namespace jv
