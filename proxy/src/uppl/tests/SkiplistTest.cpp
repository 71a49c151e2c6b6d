/*
 * Tests an ordered list that owns its objects and finds them by a key through a compare function.
 * The sign of that function sets the order, so the same inserts run both upwards and downwards.
 * Ownership is followed by counting destructor calls: remove() and the list's destructor delete,
 * while detach() gives the object back to the caller. The last test samples the random level draw
 * on its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Skiplist.h"

namespace {

struct Item {
  Item(int i, int* deaths = nullptr) : id(i), deaths(deaths) {}
  virtual ~Item() {
    if (deaths) ++*deaths;
  }
  int id;
  int* deaths;
};

// Positive when the object belongs after the key, which sorts the lowest id first.
int ascending(int key, const Item* item) {
  return item->id - key;
}
// Positive when the object's id is smaller than the key: highest id first.
int descending(int key, const Item* item) {
  return key - item->id;
}

std::vector<int> ids(const Skiplist<Item, int>& list) {
  std::vector<int> result;
  Skiplist<Item, int>::Iterator it(list);
  for (Item* item = it.first(); item; item = it.next()) result.push_back(item->id);
  return result;
}

TEST(Skiplist, EmptyListFindsAndRemovesNothing) {
  Skiplist<Item, int> list(ascending);
  EXPECT_EQ(list.find(1), nullptr);
  EXPECT_EQ(list.remove(1), -1);
  EXPECT_EQ(list.detach(1), nullptr);
  EXPECT_EQ(list.level(), 0);
  EXPECT_TRUE(ids(list).empty());
}

TEST(Skiplist, KeepsCompareOrderAndRefusesDuplicates) {
  using Case = std::pair<Skiplist<Item, int>::Compare, std::vector<int>>;
  for (const auto& [compare, expected] :
       {Case{ascending, {1, 3, 5, 7, 9}}, Case{descending, {9, 7, 5, 3, 1}}}) {
    Skiplist<Item, int> list(compare);
    for (int id : {5, 1, 9, 3, 7}) EXPECT_EQ(list.insert(new Item(id), id), 1);
    // This object lives on the stack: a refused insert must leave it with the caller, or the list
    // would later delete it.
    Item duplicate(5);
    EXPECT_EQ(list.insert(&duplicate, 5), 0);
    EXPECT_NE(list.find(5), &duplicate);
    EXPECT_EQ(ids(list), expected);
    EXPECT_EQ(list.find(4), nullptr);
    EXPECT_EQ(list.find(9)->id, 9);
  }
}

TEST(Skiplist, RemoveDeletesAndDetachHandsOver) {
  int deaths = 0;
  {
    Skiplist<Item, int> list(ascending);
    for (int id = 1; id <= 50; ++id) list.insert(new Item(id, &deaths), id);
    EXPECT_EQ(list.remove(10), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(list.remove(10), -1);
    Item* detached = list.detach(20);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->id, 20);
    EXPECT_EQ(deaths, 1);
    delete detached;
    EXPECT_EQ(list.find(20), nullptr);
    // Of 50 objects one was removed and one detached, which leaves 48 for the destructor. With the
    // detached one deleted by the test, the count ends at 50.
    EXPECT_EQ(ids(list).size(), 48u);
  }
  EXPECT_EQ(deaths, 50) << "the destructor deletes what is left";
}

TEST(Skiplist, LevelFollowsTheHighestNodeLeft) {
  Skiplist<Item, int> list(ascending);
  for (int id = 0; id < 200; ++id) list.insert(new Item(id), id);
  EXPECT_GT(list.level(), 0);
  for (int id = 0; id < 200; ++id) {
    list.remove(id);
    // After the removal of id 0, 199 objects are left, and after id 199 none.
    EXPECT_EQ(ids(list).size(), 199u - id);
  }
  EXPECT_EQ(list.level(), 0);
}

TEST(Skiplist, ByteWiseNamesSortAscending) {
  struct Named {
    explicit Named(const char* n) : name(n) {}
    virtual ~Named() = default;
    std::string name;
  };
  Skiplist<Named, const char*> list(
      [](const char* key, const Named* n) { return std::strcmp(n->name.c_str(), key); });
  // strcmp compares bytes as unsigned, so "\xe9" comes last even where char is signed, and
  // capitals come before small letters.
  for (const char* name : {"b", "a", "B", "\xe9", "ab"}) list.insert(new Named(name), name);
  std::vector<std::string> names;
  Skiplist<Named, const char*>::Iterator it(list);
  for (Named* n = it.first(); n; n = it.next()) names.push_back(n->name);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "ab", "b", "\xe9"}));
}

TEST(SkiplistDrawLevel, StaysInRangeWithProbabilityFortyFivePercent) {
  int raised = 0;
  for (int i = 0; i < 100000; ++i) {
    int level = SkiplistDrawLevel();
    ASSERT_GE(level, 0);
    ASSERT_LE(level, 15);
    raised += level >= 1;
  }
  // For 100000 draws the standard deviation is about 0.0016, so a tolerance of 0.01 hardly ever
  // fails by chance.
  EXPECT_NEAR(raised / 100000.0, 0.45, 0.01);
}

}  // namespace
