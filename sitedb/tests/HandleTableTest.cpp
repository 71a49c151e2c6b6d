#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "ForkedChild.h"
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

// Lookups find objects inside a read section without taking a share: closing the handle
// waits until the sections that could have found it end, and frees it then.
TEST(HandleTableTest, AnObjectFoundInAReadSectionLivesUntilTheSectionEnds) {
  using namespace std::chrono_literals;
  struct Tracked {
    explicit Tracked(std::atomic<bool>* flag) : freed(flag) {}
    ~Tracked() { *freed = true; }
    std::atomic<bool>* freed;
  };
  HandleTable<Tracked> table;
  std::atomic<bool> freed{false};
  const uint32_t id = table.add(std::make_shared<Tracked>(&freed));
  std::promise<void> found, release;
  std::thread reader([&] {
    ReadSection outer;
    ReadSection inner;  // sections nest: the object lives until the outer one ends
    Tracked* object = table.findIn(inner, id);
    ASSERT_NE(object, nullptr);
    found.set_value();
    release.get_future().wait();
    EXPECT_FALSE(*object->freed);
  });
  found.get_future().wait();
  auto closing = std::async(std::launch::async, [&] { table.remove(id); });
  EXPECT_EQ(closing.wait_for(200ms), std::future_status::timeout) << "the section still reads";
  EXPECT_FALSE(freed);
  {
    ReadSection section;
    EXPECT_EQ(table.findIn(section, id), nullptr) << "new sections no longer find it";
  }
  release.set_value();
  reader.join();
  closing.get();
  EXPECT_TRUE(freed);
}

// A child made by fork() while another thread is inside a section has only the forking
// thread, whose changes must not wait for the section that never ends there.
TEST(HandleTableTest, AChildForkedWhileAnotherThreadReadsCanCloseHandles) {
  HandleTable<int> table;
  const uint32_t id = table.add(std::make_shared<int>(7));
  std::promise<void> inside, release;
  std::thread reader([&] {
    ReadSection section;
    inside.set_value();
    release.get_future().wait();
  });
  inside.get_future().wait();
  test::ForkedChild child([&](const std::function<void(char)>&) {
    return table.remove(id) && table.find(id) == nullptr ? 0 : 1;
  });
  EXPECT_EQ(child.exitCode(10000), 0);
  release.set_value();
  reader.join();
}

}  // namespace
}  // namespace sitedb
