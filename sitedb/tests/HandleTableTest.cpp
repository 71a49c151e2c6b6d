#include <gtest/gtest.h>

#include <set>

#include "HandleTable.h"

namespace sitedb {
namespace {

TEST(HandleTableTest, HandlesAreUniqueAndOnlyThoseGivenOutAreValid) {
  HandleTable<int> table;
  std::set<uint32_t> ids;
  for (int i = 0; i < 100; ++i) {
    uint32_t id = table.add(std::make_shared<int>(i));
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, 0xFFFFFFFFu);
    EXPECT_TRUE(ids.insert(id).second);
  }
  EXPECT_EQ(table.find(0), nullptr);
  EXPECT_EQ(table.find(0xFFFFFFFF), nullptr);
  uint32_t some = *ids.begin();
  EXPECT_TRUE(table.find(some));
  EXPECT_TRUE(table.remove(some));
  EXPECT_EQ(table.find(some), nullptr) << "a closed handle stays invalid";
  EXPECT_EQ(table.remove(some), nullptr);
}

TEST(HandleTableTest, ClosingKeepsTheObjectAliveForWorkStillUsingIt) {
  HandleTable<int> table;
  uint32_t id = table.add(std::make_shared<int>(5));
  std::shared_ptr<int> inUse = table.find(id);
  table.remove(id);
  EXPECT_EQ(*inUse, 5);
  EXPECT_EQ(inUse.use_count(), 1);
}

TEST(HandleTableTest, TablesOfDifferentKindsNeverShareAnId) {
  HandleTable<int> numbers;
  HandleTable<double> reals;
  uint32_t a = numbers.add(std::make_shared<int>(1));
  uint32_t b = reals.add(std::make_shared<double>(1));
  EXPECT_NE(a, b);
  EXPECT_EQ(reals.find(a), nullptr);
}

}  // namespace
}  // namespace sitedb
