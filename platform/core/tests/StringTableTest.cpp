/*
 * Registers three small string tables under module names and checks how StringTable resolves a
 * number through the current chain of modules. The registry and the chain are static state shared
 * by the whole process, so the fixture registers the tables before each test and clears both
 * afterwards. Lookups go through the chain in order, or straight to one named module with
 * lookupIn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "StringTable.h"

namespace jv {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

// The tables overlap on purpose: 2 is in Prog and LibA, 3 in LibA and LibB, so the text that comes
// back tells which module answered.
const StringEntry kProgram[] = {{1, "programme un"}, {2, "programme deux"}};
const StringEntry kLibraryA[] = {{2, "bibliothèque A deux"}, {3, "bibliothèque A trois"}};
const StringEntry kLibraryB[] = {{3, "bibliothèque B trois"}, {4, "bibliothèque B quatre"}};

class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StringTable::registerModule("Prog", kProgram, std::size(kProgram));
    StringTable::registerModule("LibA", kLibraryA, std::size(kLibraryA));
    StringTable::registerModule("LibB", kLibraryB, std::size(kLibraryB));
  }
  // The chain is emptied too, or the next test would start with this one's order.
  void TearDown() override {
    StringTable::setChain({});
    StringTable::unregisterModule("Prog", kProgram);
    StringTable::unregisterModule("LibA", kLibraryA);
    StringTable::unregisterModule("LibB", kLibraryB);
  }
};

TEST_F(StringTableTest, TheChainIsSearchedInOrder) {
  StringTable::setChain({"Prog", "LibA", "LibB"});
  EXPECT_THAT(StringTable::chain(), ElementsAre("Prog", "LibA", "LibB"));
  EXPECT_THAT(StringTable::lookup(1), Optional(std::string("programme un")));
  EXPECT_THAT(StringTable::lookup(2), Optional(std::string("programme deux")));
  EXPECT_THAT(StringTable::lookup(3), Optional(std::string("bibliothèque A trois")));
  EXPECT_THAT(StringTable::lookup(4), Optional(std::string("bibliothèque B quatre")));
  EXPECT_EQ(StringTable::lookup(5), std::nullopt);
  EXPECT_EQ(StringTable::text(5), "");

  StringTable::setChain({"LibB", "LibA", "Prog"});
  EXPECT_EQ(StringTable::text(2), "bibliothèque A deux");
  EXPECT_EQ(StringTable::text(3), "bibliothèque B trois");
}

TEST_F(StringTableTest, OnlyModulesOfTheChainAnswer) {
  StringTable::setChain({"Prog"});
  EXPECT_EQ(StringTable::lookup(3), std::nullopt);
  // A name in the chain with no registered table is passed over, and the search goes on to LibB.
  StringTable::setChain({"Unknown", "LibB"});
  EXPECT_EQ(StringTable::text(3), "bibliothèque B trois");
  StringTable::setChain({});
  EXPECT_EQ(StringTable::lookup(1), std::nullopt);
}

TEST_F(StringTableTest, ModuleNamesIgnoreCase) {
  StringTable::setChain({"PROG", "liba"});
  EXPECT_EQ(StringTable::text(3), "bibliothèque A trois");
  EXPECT_THAT(StringTable::lookupIn("libb", 4), Optional(std::string("bibliothèque B quatre")));
  EXPECT_EQ(StringTable::lookupIn("LibB", 1), std::nullopt);
  EXPECT_EQ(StringTable::lookupIn("Nowhere", 1), std::nullopt);
}

// The replacement is registered as "prog" and still takes the place of "Prog", since names ignore
// case.
TEST_F(StringTableTest, RegisteringAgainReplacesAndUnloadingForgets) {
  static const StringEntry kNewProgram[] = {{1, "nouveau"}, {1, "ignoré"}};
  StringTable::setChain({"Prog"});
  {
    StringTableRegistration replacement("prog", kNewProgram, std::size(kNewProgram));
    EXPECT_EQ(StringTable::text(1), "nouveau");  // first entry of a number wins
    // The new table replaces the old one whole: number 2, which only kProgram holds, is gone
    // rather than merged in.
    EXPECT_EQ(StringTable::lookup(2), std::nullopt);
    // The replaced table's own end leaves the replacement alone.
    StringTable::unregisterModule("Prog", kProgram);
    EXPECT_EQ(StringTable::text(1), "nouveau");
  }
  // Ending the replacement does not bring kProgram back. TearDown then unregisters a table that is
  // no longer there.
  EXPECT_EQ(StringTable::lookup(1), std::nullopt);
}

}  // namespace
}  // namespace jv
