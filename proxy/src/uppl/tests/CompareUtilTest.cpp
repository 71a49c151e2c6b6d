/*
 * Checks text patterns with a star at either end, the weight that ranks them by how specific they
 * are, and integer comparison by an operator given as text. A table drives most tests, each row
 * holding the input and the expected 0 or 1. One test shares a constant pattern between threads to
 * show that comparing leaves no state behind that could disturb another caller.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "_CompareUtil.h"

namespace {

struct MatchCase {
  const char* pattern;
  const char* text;
  int caseSensitive;
  int matches;
};

class CompareUtilMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(CompareUtilMatch, MatchesByForm) {
  const MatchCase& c = GetParam();
  _CompareUtil pattern(c.pattern);
  EXPECT_EQ(pattern.compare(c.text, c.caseSensitive), c.matches)
      << "'" << c.pattern << "' against '" << c.text << "'";
}

// The lower-case word "null" matches any text but the empty one, whereas "NULL" is plain text. An
// empty pattern matches only the empty text. A single star may stand for nothing, so "*abc" and
// "abc*" both match "abc", but "*abc*" does not.
INSTANTIATE_TEST_SUITE_P(
    Forms, CompareUtilMatch,
    testing::Values(MatchCase{"*", "", 0, 1}, MatchCase{"*", "anything", 1, 1},
                    MatchCase{"null", "x", 0, 1}, MatchCase{"null", "", 0, 0},
                    MatchCase{"", "", 0, 1}, MatchCase{"", "x", 0, 0},
                    // Both stars need at least one character of the text besides the body.
                    MatchCase{"*htm*", "text/html", 0, 1}, MatchCase{"*htm*", "htm", 0, 0},
                    MatchCase{"*htm*", "xhtm", 0, 1}, MatchCase{"*htm*", "text/plain", 0, 0},
                    MatchCase{"htm*", "htm", 0, 1}, MatchCase{"htm*", "html", 0, 1},
                    MatchCase{"htm*", "xhtm", 0, 0}, MatchCase{"*.gif", "/a/b.GIF", 0, 1},
                    MatchCase{"*.gif", "x.gif", 0, 1}, MatchCase{"*.gif", "gif", 0, 0},
                    MatchCase{"*.gif", "/a/b.GIF", 1, 0}, MatchCase{"abc", "abc", 0, 1},
                    MatchCase{"abc*", "abc", 0, 1}, MatchCase{"*abc", "abc", 0, 1},
                    MatchCase{"*abc*", "abc", 0, 0}, MatchCase{"Host", "host", 0, 1},
                    MatchCase{"Host", "host", 1, 0}, MatchCase{"Host", "Host", 1, 1},
                    MatchCase{"host", "hos", 0, 0}, MatchCase{"**", "", 0, 0},
                    MatchCase{"**", "a", 0, 1}, MatchCase{"NULL", "null", 0, 1},
                    MatchCase{"NULL", "x", 0, 0}));

TEST(CompareUtil, WeightTellsHowSpecificThePatternIs) {
  const struct {
    // The weight is 1 for the special forms, 2 for a star at either end and 3 for plain text. A
    // star in the middle, as in "a*b", does not lower it.
    const char* pattern;
    int weight;
  } cases[] = {{"*", 1},      {"null", 1}, {"", 1},     {"*htm*", 2}, {"*.gif", 2},
               {"text/*", 2}, {"**", 2},   {"Host", 3}, {"NULL", 3},  {"a*b", 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(_CompareUtil(c.pattern).weight(), c.weight) << c.pattern;
  }
}

TEST(CompareUtil, SetPatternReplacesThePattern) {
  _CompareUtil pattern("exact");
  pattern.setPattern("*act");
  EXPECT_EQ(pattern.weight(), 2);
  EXPECT_EQ(pattern.compare("react", 0), 1);
  // The text contains "act" but does not end with it.
  EXPECT_EQ(pattern.compare("exactly", 0), 0);
}

TEST(CompareUtil, NullTextIsTheEmptyText) {
  EXPECT_EQ(_CompareUtil("").compare(nullptr, 0), 1);
  EXPECT_EQ(_CompareUtil("null").compare(nullptr, 0), 0);
}

TEST(CompareUtil, PatternIsSharedByThreads) {
  const _CompareUtil pattern("*.example*");
  std::vector<std::thread> threads;
  std::vector<int> hits(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pattern, &hits, t] {
      for (int i = 0; i < 2000; ++i) {
        // Each round adds 1 - 0: the first text has ".example" inside, ignoring case, and the
        // second lacks the dot. Each thread writes only its own slot, and the slots are read after
        // the joins, so no lock is needed.
        hits[t] += pattern.compare("www.EXAMPLE.org", 0) - pattern.compare("example", 0);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int h : hits) EXPECT_EQ(h, 2000);
}

TEST(CompareUtil, IntegerCompareByOperatorText) {
  const struct {
    int left;
    const char* op;
    int right;
    int result;
  } cases[] = {{404, "<=", 404, 1}, {1, "=>", 2, 0}, {3, "=", 3, 1},  {3, "==", 4, 0},
               {1, "<", 2, 1},      {2, "<", 2, 0},  {3, ">", 2, 1},  {2, ">=", 2, 1},
               {1, ">=", 2, 0},     {1, "!=", 2, 1}, {2, "!=", 2, 0}, {2, "", 2, 0},
               {2, "=<", 2, 0},     {5, "<=", 4, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(_CompareUtil::integerCompare(c.left, c.op, c.right), c.result)
        << c.left << " " << c.op << " " << c.right;
  }
}

}  // namespace
